// Mixing: voices keep their own read positions between updates from the main thread.
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Mixer::setVoices(const std::vector<MixVoice>& voices) {
  std::vector<Playing> next;
  next.reserve(voices.size());
  std::lock_guard lock(mutex_);
  for (const MixVoice& v : voices) {
    if (!v.clip || v.clip->samples.empty()) continue;
    auto same = std::find_if(playing_.begin(), playing_.end(), [&](const Playing& p) {
      return p.voice.source == v.source && p.voice.generation == v.generation;
    });
    Playing p;
    if (same != playing_.end()) {
      p = std::move(*same);
      p.voice.volume = v.volume;
      p.voice.loop = v.loop;
      p.voice.rate = v.rate;
    } else {
      p.voice = v;
      const double n = static_cast<double>(v.clip->samples.size());
      p.cursor = std::min(n, std::max(0.0, std::floor(v.start * kMixRate)));
      if (v.loop && p.cursor >= n) p.cursor = 0;
    }
    next.push_back(std::move(p));
  }
  // The old list (and clips only it held) goes when `next` does: after the lock, on this thread.
  playing_.swap(next);
}

void Mixer::render(float* out, int count) {
  std::fill(out, out + count, 0.0f);
  std::lock_guard lock(mutex_);
  for (Playing& p : playing_) {
    if (p.done) continue;
    const std::vector<float>& s = p.voice.clip->samples;
    const double n = static_cast<double>(s.size());
    const float volume = std::clamp(p.voice.volume, 0.0f, 1.0f);
    const double step = playbackRate(p.voice.rate);
    for (int i = 0; i < count; ++i) {
      if (p.cursor >= n) {
        if (!p.voice.loop) {
          p.done = true;
          break;
        }
        p.cursor = std::fmod(p.cursor, n);
      }
      // Linear between neighbours: at rate 1 the cursor stays on whole samples and reads them as they are.
      const size_t at = static_cast<size_t>(p.cursor);
      const float frac = static_cast<float>(p.cursor - static_cast<double>(at));
      const float next = at + 1 < s.size() ? s[at + 1] : (p.voice.loop ? s[0] : 0.0f);
      out[i] += (s[at] + (next - s[at]) * frac) * volume;
      p.cursor += step;
    }
  }
  for (int i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

size_t Mixer::voiceCount() {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(std::count_if(playing_.begin(), playing_.end(), [](const Playing& p) { return !p.done; }));
}

}  // namespace eng
