// The sound maker's WAV files: the committed ones and a fresh run, checked field by field; every file
// in content/sounds in use and at or below -1 dBFS.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/SoundClip.h"
#include "support/TestContent.h"

namespace {

// Assembles four little-endian bytes, so 22 56 00 00 in hex gives 0x22 + 0x56 * 256 = 22050. The
// top byte is cast before its shift because an unsigned char promotes to int, where a value of
// 0x80 or more shifted by 24 would not fit. Nothing here checks `at`: the caller must ensure that
// at + 3 is inside `b`.
uint32_t u32(const std::vector<unsigned char>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t u16(const std::vector<unsigned char>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

// One sound's file stem, without the extension, and the inclusive range its length must fall in.
struct Expected {
  const char* name;
  double minSeconds, maxSeconds;
};
// All three tests depend on this table: two loop over it, and the folder test expects exactly as
// many files as it has rows, so adding or removing a sound means editing it too.
const Expected kSounds[] = {{"music", 8, 12},   {"burst", 0.1, 1},  {"gem", 0.1, 1},    {"tap", 0.02, 0.2},
                            {"hit", 0.05, 0.4}, {"revive", 0.3, 2}, {"unlock", 0.3, 2}, {"best", 0.5, 3}};

// -1 dBFS on 16 bits: 32767 × 10^(-1/20).
constexpr int kPeakLimit = 29204;

// Mono 16-bit PCM at 22050 Hz, sizes consistent, of a sensible length, neither silent nor clipped.
void checkWav(const std::filesystem::path& file, const Expected& e) {
  SCOPED_TRACE(file.string());
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << "missing";
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Must come before the header reads below, which index up to byte 43 unchecked. A failed ASSERT
  // leaves only this function; the calling test carries on.
  ASSERT_GE(b.size(), 44u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(u32(b, 4), b.size() - 8);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u32(b, 16), 16u);
  EXPECT_EQ(u16(b, 20), 1) << "PCM";
  EXPECT_EQ(u16(b, 22), 1) << "mono";
  EXPECT_EQ(u32(b, 24), 22050u);
  EXPECT_EQ(u32(b, 28), 44100u) << "byte rate";
  EXPECT_EQ(u16(b, 32), 2) << "block align";
  EXPECT_EQ(u16(b, 34), 16) << "bits";
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  // The samples must fill the rest of the file, with no chunk after them. One second is 44100 data
  // bytes, making a file of 44144 and a RIFF size of 44136.
  ASSERT_EQ(u32(b, 40), b.size() - 44);
  double seconds = (b.size() - 44) / 2.0 / 22050;
  EXPECT_GE(seconds, e.minSeconds);
  EXPECT_LE(seconds, e.maxSeconds);
  int peak = 0;
  // The cast restores the sign: bytes 00 80 read as 32768 and become -32768. abs works on the
  // promoted int, so that value gives 32768 and fails the limit instead of overflowing.
  for (size_t i = 44; i + 1 < b.size(); i += 2) peak = std::max(peak, std::abs(static_cast<int16_t>(u16(b, i))));
  EXPECT_GT(peak, 3000) << "not silent";
  EXPECT_LE(peak, kPeakLimit) << "peaks at or below -1 dBFS";
}

TEST(SoundFilesTest, CommittedSoundsAreValidAndLoad) {
  for (const Expected& e : kSounds) {
    checkWav(eng::soundFile(BRIVOLT_CONTENT_DIR, e.name), e);
    std::string error;
    auto clip = eng::loadSound(BRIVOLT_CONTENT_DIR, e.name, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_GE(clip->length(), e.minSeconds);
  }
}

// Every sound source the content names, in scenes and templates alike.
void collectClips(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    if (j.value("class", "") == "AudioSource" && j.contains("clip") && j["clip"].is_string())
      out.insert(j["clip"].get<std::string>());
    // Descends into an AudioSource's own values as well, so nested sources are found at any depth.
    for (const auto& [_, v] : j.items()) collectClips(v, out);
  } else if (j.is_array()) {
    for (const auto& v : j) collectClips(v, out);
  }
}

// A sound game code names as the clip of a source: `clip = "NAME"`.
bool namedInCode(const std::string& name) {
  // The match is on exact text, spacing included: `clip="tap"` would not count as a use of tap.
  const std::string wanted = "clip = \"" + name + "\"";
  for (const auto& f : std::filesystem::recursive_directory_iterator(BRIVOLT_SOURCE_DIR "/src")) {
    if (!f.is_regular_file() || (f.path().extension() != ".cpp" && f.path().extension() != ".h")) continue;
    std::ifstream in(f.path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find(wanted) != std::string::npos) return true;
  }
  return false;
}

TEST(SoundFilesTest, EveryFileInTheSoundsFolderIsUsedAndPeaksAtOrBelowMinusOneDecibel) {
  std::set<std::string> used;
  for (const auto& f : std::filesystem::recursive_directory_iterator(BRIVOLT_CONTENT_DIR)) {
    if (!f.is_regular_file() || f.path().extension() != ".json") continue;
    std::ifstream in(f.path());
    // With exceptions off, malformed JSON yields a discarded value, which is neither object nor
    // array and so adds no names.
    collectClips(nlohmann::json::parse(in, nullptr, false), used);
  }
  size_t files = 0;
  for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(BRIVOLT_CONTENT_DIR) / "sounds")) {
    const std::string name = f.path().stem().string();
    SCOPED_TRACE(f.path().filename().string());
    ++files;
    EXPECT_EQ(f.path().extension(), ".wav") << "the sounds folder holds sounds only";
    // The source tree is searched only for names the content doesn't mention.
    EXPECT_TRUE(used.count(name) || namedInCode(name)) << "no content or code plays it";
    std::string error;
    auto clip = eng::loadSound(BRIVOLT_CONTENT_DIR, name, error);
    ASSERT_TRUE(clip) << error;
    float peak = 0;
    for (float v : clip->samples) peak = std::max(peak, std::fabs(v));
    // About 0.891 of full scale. The float division matters: -1 / 20 in integers is 0, which would
    // raise the limit to 1.
    EXPECT_LE(peak, std::pow(10.0f, -1.0f / 20)) << "peaks at or below -1 dBFS";
    EXPECT_GT(peak, 0.1f) << "and is not silent";
  }
  EXPECT_EQ(files, std::size(kSounds)) << "each sound is made by the sound maker";
}

TEST(SoundFilesTest, TheSoundMakerWritesEverySound) {
  testing_support::TempDir out;
  std::string command = std::string(BRIVOLT_SOUNDMAKER_EXE) + " " + out.path().string() + " > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const Expected& e : kSounds) {
    auto fresh = out.path() / (std::string(e.name) + ".wav");
    checkWav(fresh, e);
    // Compares byte counts, not samples; with the header checked above, equal sizes mean equal
    // sample counts.
    EXPECT_EQ(std::filesystem::file_size(fresh),
              std::filesystem::file_size(eng::soundFile(BRIVOLT_CONTENT_DIR, e.name)))
        << "the committed " << e.name << " is what the maker makes";
  }
}

}  // namespace
