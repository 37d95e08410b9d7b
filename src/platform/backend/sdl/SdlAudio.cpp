// SDL sound: WAV and Ogg Vorbis decoding and conversion, and the one output device whose callback pulls the mix.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/backend/AudioBackend.h"
#include "platform/backend/sdl/VorbisFile.h"

namespace eng::backend {

namespace {

// Samples of `format`, `channels` and `freq` as mono floats at `rate`.
bool convert(SDL_AudioFormat format, int channels, int freq, const Uint8* data, Uint32 length, int rate,
             std::vector<float>& out, std::string& error) {
  SDL_AudioCVT cvt;
  int needed = SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), freq, AUDIO_F32SYS, 1, rate);
  if (needed < 0) {
    error = SDL_GetError();
    return false;
  }
  std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(work.data(), data, length);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  cvt.len_cvt = cvt.len;
  if (needed > 0 && SDL_ConvertAudio(&cvt) != 0) {
    error = SDL_GetError();
    return false;
  }
  out.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(float));
  std::memcpy(out.data(), work.data(), out.size() * sizeof(float));
  return true;
}

}  // namespace

bool decodeSound(const std::filesystem::path& file, int rate, std::vector<float>& out, std::string& error) {
  if (file.extension() == ".ogg") {
    VorbisPcm pcm;
    if (!readVorbis(file, pcm, error)) return false;
    return convert(AUDIO_S16SYS, pcm.channels, pcm.rate, reinterpret_cast<const Uint8*>(pcm.samples.data()),
                   static_cast<Uint32>(pcm.samples.size() * sizeof(short)), rate, out, error);
  }
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.string().c_str(), &spec, &data, &length)) {
    error = SDL_GetError();
    return false;
  }
  bool ok = convert(spec.format, spec.channels, spec.freq, data, length, rate, out, error);
  SDL_FreeWAV(data);
  return ok;
}

namespace {
// Shared with the device thread for the whole process, so it is never destroyed.
struct Device {
  std::mutex mutex;
  std::vector<const FillSamples*> feeders;  // the last one is heard
  SDL_AudioDeviceID id = 0;
  bool tried = false;
  std::string error;
  int rate = 0;
};
Device& device() {
  static Device* d = new Device;
  return *d;
}

void callback(void*, Uint8* stream, int bytes) {
  float* out = reinterpret_cast<float*>(stream);
  int count = bytes / static_cast<int>(sizeof(float));
  Device& d = device();
  std::lock_guard lock(d.mutex);
  if (d.feeders.empty())
    std::fill(out, out + count, 0.0f);
  else
    (*d.feeders.back())(out, count);
}

bool openDevice(int rate, std::string& error) {
  Device& d = device();
  if (d.tried) {
    error = d.id ? "" : d.error;
    if (d.id && d.rate != rate) error = "the sound device runs at another rate";
    return d.id != 0 && d.rate == rate;
  }
  d.tried = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = d.error = SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = callback;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts our mono float stream to whatever the device wants.
  d.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (d.id == 0) {
    error = d.error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  d.rate = rate;
  SDL_PauseAudioDevice(d.id, 0);
  return true;
}

class SdlAudioOutput : public AudioOutput {
 public:
  explicit SdlAudioOutput(FillSamples fill) : fill_(std::move(fill)) {
    Device& d = device();
    std::lock_guard lock(d.mutex);
    d.feeders.push_back(&fill_);
  }
  ~SdlAudioOutput() override {
    // After this, the device thread no longer calls into whatever `fill_` reaches.
    Device& d = device();
    std::lock_guard lock(d.mutex);
    std::erase(d.feeders, &fill_);
  }

 private:
  FillSamples fill_;
};
}  // namespace

std::unique_ptr<AudioOutput> openAudioOutput(int rate, FillSamples fill, std::string& error) {
  if (!openDevice(rate, error)) return nullptr;
  return std::make_unique<SdlAudioOutput>(std::move(fill));
}

}  // namespace eng::backend
