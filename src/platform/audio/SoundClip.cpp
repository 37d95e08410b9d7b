// The sound cache: each file is decoded the first time a source names it.
#include "platform/audio/SoundClip.h"

#include <map>

#include "platform/backend/AudioBackend.h"

namespace eng {

// Finds a sound's file, preferring .ogg over .wav, and decodes it to samples at the mixer's rate.
// Decoded clips stay in one cache for the whole process, so sources that use the same file share
// its samples. The .wav path is returned without a check, which is why loadSound tests that the
// file exists.
std::filesystem::path soundFile(const std::filesystem::path& contentDir, const std::string& name) {
  std::filesystem::path packed = contentDir / "sounds" / (name + ".ogg");
  std::error_code ec;
  if (std::filesystem::is_regular_file(packed, ec)) return packed;
  return contentDir / "sounds" / (name + ".wav");
}

std::shared_ptr<const SoundClip> loadSound(const std::filesystem::path& contentDir, const std::string& name,
                                           std::string& error) {
  static std::map<std::filesystem::path, std::shared_ptr<const SoundClip>> cache;
  std::filesystem::path file = soundFile(contentDir, name);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "no sound \"" + name + "\": " + file.string() + " is missing";
    return nullptr;
  }
  // The normalised path is the key, so different spellings of one folder find the same clip.
  std::filesystem::path key = std::filesystem::weakly_canonical(file, ec);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto clip = std::make_shared<SoundClip>();
  std::string why;
  if (!backend::decodeSound(file, kMixRate, clip->samples, why)) {
    error = "sound \"" + name + "\" cannot be read from " + file.string() + ": " + why;
    return nullptr;
  }
  // Only successful decodes are stored; after a failure the next call tries the file again.
  cache[key] = clip;
  return clip;
}

}  // namespace eng
