// What the audio module needs of the platform: decoding sound files and an output that pulls mixed samples.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng::backend {

// Reads a WAV or (by its .ogg name) Ogg Vorbis file as mono float samples at `rate`; false with
// `error` set when it cannot.
bool decodeSound(const std::filesystem::path& file, int rate, std::vector<float>& out, std::string& error);

// A running sound output: calls `fill` from its own thread for mono float samples at the asked rate.
// The device is opened once and stays open for the process; the newest output feeds it and, when
// that output goes, the one before it again.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
};

using FillSamples = std::function<void(float* out, int count)>;

// Feeds the default output device; null with `error` set when there is none (asked only once).
std::unique_ptr<AudioOutput> openAudioOutput(int rate, FillSamples fill, std::string& error);

}  // namespace eng::backend
