// Decoded sounds: mono float samples at the mixing rate, loaded once per file.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Every sound is converted to this rate when loaded, and the mixer runs at it.
constexpr int kMixRate = 22050;

struct SoundClip {
  std::vector<float> samples;  // mono, -1..1, at kMixRate
  double length() const { return static_cast<double>(samples.size()) / kMixRate; }
};

// content/sounds/NAME.wav of a content folder, or NAME.ogg where the build packed it so (the page's
// sounds are Ogg Vorbis, made from the WAV files at build time).
std::filesystem::path soundFile(const std::filesystem::path& contentDir, const std::string& name);

// The decoded sound NAME of a content folder, shared by every source that plays it; null with
// `error` set when the file is missing or not a sound.
std::shared_ptr<const SoundClip> loadSound(const std::filesystem::path& contentDir, const std::string& name,
                                           std::string& error);

}  // namespace eng
