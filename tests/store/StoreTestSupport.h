// Helpers shared by the store tests: a captured log and small file utilities.
#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "support/TestContent.h"

namespace store_test {

using ScratchDir = testing_support::TempDir;

struct LogLine {
  eng::log::Level level;
  std::string text;
};

// Collects every log line written while it lives.
class LogCapture {
 public:
  // setSink hands back the sink it replaces, which is kept so the destructor can put it back. The
  // new sink holds `this`, which is why copying is deleted; nested captures have to end in reverse
  // order of creation.
  LogCapture()
      : previous_(eng::log::setSink([this](eng::log::Level level, std::string_view text) {
          // The text arrives as a view, so it is copied to stay readable after the logging call
          // returns.
          lines_.push_back({level, std::string(text)});
        })) {}
  ~LogCapture() { eng::log::setSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  eng::log::Sink previous_;
};

// A missing file gives an empty string, the same result as an empty file.
inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}

// Names in `dir` that start with `prefix`, sorted.
inline std::vector<std::string> filesStartingWith(const std::filesystem::path& dir, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test.
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  // directory_iterator promises no order, so sorting keeps comparisons stable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace store_test
