// soundmaker: synthesises the game's sounds (run music, cookie burst, gem chime, button tap, a knock on
// the shield, the revive panel, an unlock and a best score) as WAV files.
//
//   soundmaker [OUTPUT_DIR]     (default: the content folder's sounds/)
//
// Everything is made from oscillators and seeded noise, so the output is the same on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

// Small deterministic noise source (xorshift), -1..1.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xffffff) / static_cast<float>(0x7fffff) - 1.0f;
  }

 private:
  uint32_t state_;
};

// The first difference of a noise source: only its hiss, the high end.
struct Hiss {
  Noise& noise;
  float last = 0;
  float next() {
    float n = noise.next();
    float high = n - last;
    last = n;
    return high;
  }
};

double midiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Adds `value(t)` for `seconds` at `start`; in a looping buffer the tail wraps to the beginning.
template <class F>
void addAt(Buffer& out, double start, double seconds, bool wrap, F value) {
  const long first = std::lround(start * kRate);
  const long count = std::lround(seconds * kRate);
  const long n = static_cast<long>(out.size());
  for (long i = 0; i < count; ++i) {
    long at = first + i;
    if (at >= n) {
      if (!wrap) break;
      at %= n;
    }
    out[static_cast<size_t>(at)] += static_cast<float>(value(static_cast<double>(i) / kRate));
  }
}

// Attack, then an exponential fall; `length` is where the note is let go and fades quickly.
double envelope(double t, double attack, double decay, double length) {
  double a = t < attack ? t / attack : 1.0;
  double e = a * std::exp(-(t - std::min(t, attack)) / decay);
  if (t > length) e *= std::exp(-(t - length) / 0.03);
  return e;
}

// A soft square: the first three odd harmonics, so high notes do not alias into hiss.
double softSquare(double phase) { return std::sin(phase) + std::sin(3 * phase) / 3.0 + std::sin(5 * phase) / 5.0; }

double triangle(double phase) {
  double x = std::fmod(phase / (2 * kPi), 1.0);
  return 4.0 * std::fabs(x - 0.5) - 1.0;
}

void normalise(Buffer& b, float peak) {
  float m = 0;
  for (float s : b) m = std::max(m, std::fabs(s));
  if (m > 0)
    for (float& s : b) s *= peak / m;
}

// One-shot sounds end on silence, or the last sample clicks.
void fadeOut(Buffer& b, double seconds) {
  size_t n = std::min(b.size(), static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

// A one-shot sound's end: faded out over `fade` seconds, then brought to `peak`.
Buffer finished(Buffer& b, double fade, float peak) {
  fadeOut(b, fade);
  normalise(b, peak);
  return std::move(b);
}

// The run's music: 4 bars at 120 beats a minute (8 s), melody over bass and light drums.
Buffer music() {
  const double beat = 0.5;
  const int bars = 4;
  Buffer out(static_cast<size_t>(bars * 4 * beat * kRate), 0.0f);
  Noise noise(7);

  // C, A minor, F, G: one chord a bar; the bass walks root, root, fifth, octave in eighths.
  const int roots[bars] = {36, 33, 29, 31};
  for (int bar = 0; bar < bars; ++bar)
    for (int e = 0; e < 8; ++e) {
      const int steps[8] = {0, 0, 7, 0, 12, 0, 7, 0};
      double f = midiToHz(roots[bar] + 12 + steps[e]);
      double start = (bar * 4 + e * 0.5) * beat;
      addAt(out, start, 0.3, true,
            [f](double t) { return 0.32 * triangle(2 * kPi * f * t) * envelope(t, 0.005, 0.25, 0.2); });
    }

  // Melody as (beat offset, length in beats, note); -1 rests are simply left out.
  struct Note {
    double at, length;
    int note;
  };
  const Note melody[] = {
      {0, 0.5, 72},    {0.5, 0.5, 76}, {1, 0.5, 79},    {1.5, 0.5, 76}, {2, 1, 84},     {3, 0.5, 79},    {3.5, 0.5, 76},
      {4, 0.5, 76},    {4.5, 0.5, 72}, {5, 1, 69},      {6, 0.5, 72},   {6.5, 0.5, 76}, {7, 1, 74},      {8, 0.5, 77},
      {8.5, 0.5, 81},  {9, 0.5, 84},   {9.5, 0.5, 81},  {10, 1, 77},    {11, 0.5, 74},  {11.5, 0.5, 77}, {12, 0.5, 79},
      {12.5, 0.5, 83}, {13, 0.5, 86},  {13.5, 0.5, 83}, {14, 1, 79},    {15, 0.5, 74},  {15.5, 0.5, 71},
  };
  for (const Note& n : melody) {
    double f = midiToHz(n.note);
    double hold = n.length * beat * 0.85;
    addAt(out, n.at * beat, hold + 0.25, true, [f, hold](double t) {
      double vibrato = 1 + 0.004 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.15);
      return 0.22 * softSquare(2 * kPi * f * vibrato * t) * envelope(t, 0.01, 0.6, hold);
    });
  }

  // Drums: kick on 1 and 3, a soft snare on 2 and 4, closed hats on every eighth.
  for (int b = 0; b < bars * 4; ++b) {
    double start = b * beat;
    if (b % 2 == 0)
      addAt(out, start, 0.25, true, [](double t) {
        double f = 50 + 110 * std::exp(-t / 0.03);
        return 0.55 * std::sin(2 * kPi * f * t) * std::exp(-t / 0.09);
      });
    else
      addAt(out, start, 0.18, true, [&noise](double t) {
        return (0.18 * noise.next() + 0.1 * std::sin(2 * kPi * 190 * t)) * std::exp(-t / 0.05);
      });
    for (int h = 0; h < 2; ++h) {
      Hiss hiss{noise};
      addAt(out, start + h * beat / 2, 0.05, true,
            [&hiss](double t) { return 0.06 * hiss.next() * std::exp(-t / 0.012); });
    }
  }
  normalise(out, 0.7f);
  return out;
}

// The cookie's burst: a crunchy crackle of noise over a short low thump.
Buffer burst() {
  const double seconds = 0.45;
  Buffer out(static_cast<size_t>(seconds * kRate), 0.0f);
  Noise noise(11);
  float low = 0;
  addAt(out, 0, seconds, false, [&](double t) {
    // The filter closes as the burst dies, from bright crunch to a dull rumble.
    double cutoff = 0.9 * std::exp(-t / 0.12) + 0.05;
    low += static_cast<float>(cutoff) * (noise.next() - low);
    double crackle = noise.next() > 0.93f ? noise.next() : 0.0;
    double body = 0.8 * low + 0.6 * crackle;
    double thump = 0.7 * std::sin(2 * kPi * (60 + 90 * std::exp(-t / 0.04)) * t) * std::exp(-t / 0.1);
    return (body * std::exp(-t / 0.11) + thump) * std::min(1.0, t / 0.002);
  });
  return finished(out, 0.03, 0.8f);
}

// A bell-like voice: a sine with a bright partial that fades quickly, struck and falling away.
struct Bell {
  double partial, level, fade;  // the partial's frequency ratio, its level and how soon it fades
  double attack, decay, gain;
  double at(double f, double t) const {
    double tone = std::sin(2 * kPi * f * t) + level * std::sin(2 * kPi * partial * f * t) * std::exp(-t / fade);
    return gain * tone * envelope(t, attack, decay, 1e9);
  }
};

// Notes of a phrase, each (start in seconds, MIDI note), sung by `voice(frequency, t)` for `length`
// seconds each, or to the end of `out` when `length` is 0.
template <size_t N, class Voice>
void sing(Buffer& out, const double (&notes)[N][2], double length, Voice voice) {
  for (auto& n : notes) {
    double f = midiToHz(static_cast<int>(n[1]));
    double start = n[0];
    addAt(out, start, length > 0 ? length : static_cast<double>(out.size()) / kRate - start, false,
          [f, &voice](double t) { return voice(f, t); });
  }
}

template <size_t N>
void ring(Buffer& out, const double (&notes)[N][2], const Bell& bell) {
  sing(out, notes, 0, [&bell](double f, double t) { return bell.at(f, t); });
}

// Gem pickup: two bright bell notes a fifth apart.
Buffer gem() {
  const double seconds = 0.5;
  Buffer out(static_cast<size_t>(seconds * kRate), 0.0f);
  const double notes[][2] = {{0.0, 88}, {0.08, 95}};
  ring(out, notes, Bell{2.76, 0.35, 0.05, 0.002, 0.16, 1});
  return finished(out, 0.05, 0.6f);
}

// Button tap: a very short, soft click.
Buffer tap() {
  const double seconds = 0.06;
  Buffer out(static_cast<size_t>(seconds * kRate), 0.0f);
  Noise noise(3);
  addAt(out, 0, seconds, false, [&noise](double t) {
    double tone = std::sin(2 * kPi * (1800 - 8000 * t) * t);
    return (0.8 * tone + 0.2 * noise.next()) * envelope(t, 0.0008, 0.012, 1e9);
  });
  return finished(out, 0.01, 0.5f);
}

// Something knocks the shield: a short hollow knock that falls in pitch, with a touch of grit.
Buffer hit() {
  const double seconds = 0.16;
  Buffer out(static_cast<size_t>(seconds * kRate), 0.0f);
  Noise noise(5);
  float low = 0;
  addAt(out, 0, seconds, false, [&](double t) {
    double f = 150 + 260 * std::exp(-t / 0.025);
    double knock = std::sin(2 * kPi * f * t) + 0.3 * std::sin(2 * kPi * 2.3 * f * t) * std::exp(-t / 0.02);
    low += 0.25f * (noise.next() - low);
    return (knock + 0.5 * low * std::exp(-t / 0.015)) * envelope(t, 0.001, 0.045, 1e9);
  });
  return finished(out, 0.02, 0.7f);
}

// The revive panel: a soft falling "oh-oh", then a hopeful note a fourth up that asks to go on.
Buffer revive() {
  const double seconds = 0.9;
  Buffer out(static_cast<size_t>(seconds * kRate), 0.0f);
  const double notes[][2] = {{0.0, 79}, {0.14, 74}, {0.36, 79}};
  sing(out, notes, 0, [](double f, double t) {
    double vibrato = 1 + 0.006 * std::sin(2 * kPi * 6 * t) * std::min(1.0, t / 0.2);
    return (triangle(2 * kPi * f * vibrato * t) + 0.3 * std::sin(2 * kPi * 2 * f * t)) * envelope(t, 0.012, 0.22, 0.5);
  });
  return finished(out, 0.08, 0.6f);
}

// A purchase or an unlock: a quick rising arpeggio of bells with a sparkle on top.
Buffer unlock() {
  const double seconds = 0.9;
  Buffer out(static_cast<size_t>(seconds * kRate), 0.0f);
  const double notes[][2] = {{0.0, 72}, {0.06, 76}, {0.12, 79}, {0.18, 84}, {0.24, 88}};
  ring(out, notes, Bell{3.01, 0.3, 0.06, 0.004, 0.25, 1});
  Noise noise(13);
  Hiss hiss{noise};
  addAt(out, 0.2, 0.5, false, [&hiss](double t) {
    return 0.12 * hiss.next() * std::exp(-t / 0.12) * (0.5 + 0.5 * std::sin(2 * kPi * 18 * t));
  });
  return finished(out, 0.1, 0.7f);
}

// A best score: a little fanfare, three quick notes up and a held major chord.
Buffer best() {
  const double seconds = 1.4;
  Buffer out(static_cast<size_t>(seconds * kRate), 0.0f);
  const double lead[][2] = {{0.0, 67}, {0.1, 72}, {0.2, 76}};
  sing(out, lead, 0.3,
       [](double f, double t) { return 0.8 * softSquare(2 * kPi * f * t) * envelope(t, 0.005, 0.2, 0.08); });
  const int chord[] = {72, 76, 79, 84};
  for (int note : chord) {
    double f = midiToHz(note);
    addAt(out, 0.32, seconds - 0.32, false, [f](double t) {
      double vibrato = 1 + 0.004 * std::sin(2 * kPi * 5 * t) * std::min(1.0, t / 0.3);
      return 0.45 * softSquare(2 * kPi * f * vibrato * t) * envelope(t, 0.01, 0.7, 0.8);
    });
  }
  const double bells[][2] = {{0.32, 91}, {0.44, 96}};
  ring(out, bells, Bell{3.01, 0.3, 0.06, 0.004, 0.3, 0.5});
  return finished(out, 0.15, 0.7f);
}

void put16(std::ofstream& f, uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  f.write(b, 2);
}
void put32(std::ofstream& f, uint32_t v) {
  put16(f, static_cast<uint16_t>(v & 0xffff));
  put16(f, static_cast<uint16_t>(v >> 16));
}

// Mono, 16-bit PCM.
bool writeWav(const std::filesystem::path& file, const Buffer& samples) {
  std::ofstream f(file, std::ios::binary);
  if (!f) return false;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  f.write("RIFF", 4);
  put32(f, 36 + dataBytes);
  f.write("WAVE", 4);
  f.write("fmt ", 4);
  put32(f, 16);
  put16(f, 1);  // PCM
  put16(f, 1);  // mono
  put32(f, kRate);
  put32(f, kRate * 2);
  put16(f, 2);
  put16(f, 16);
  f.write("data", 4);
  put32(f, dataBytes);
  for (float s : samples) {
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    put16(f, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path dir = argc > 1 ? argv[1] : BRIVOLT_SOUNDS_DIR;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const struct {
    const char* name;
    Buffer (*make)();
  } sounds[] = {{"music", music}, {"burst", burst},   {"gem", gem},       {"tap", tap},
                {"hit", hit},     {"revive", revive}, {"unlock", unlock}, {"best", best}};
  for (auto& s : sounds) {
    auto file = dir / (std::string(s.name) + ".wav");
    Buffer b = s.make();
    if (!writeWav(file, b)) {
      std::fprintf(stderr, "soundmaker: cannot write %s\n", file.string().c_str());
      return 1;
    }
    std::printf("%s: %.2f s\n", file.string().c_str(), static_cast<double>(b.size()) / kRate);
  }
  return 0;
}
