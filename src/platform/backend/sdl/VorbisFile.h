// Ogg Vorbis files read whole, for the sound decoder (the page's packed sounds are Vorbis).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace eng::backend {

struct VorbisPcm {
  int channels = 0;
  int rate = 0;
  std::vector<short> samples;  // interleaved
};

// False with `error` set when the file is missing or not Ogg Vorbis.
bool readVorbis(const std::filesystem::path& file, VorbisPcm& out, std::string& error);

}  // namespace eng::backend
