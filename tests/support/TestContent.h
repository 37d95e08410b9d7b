// A throw-away content folder for tests: settings, scenes and templates written from strings.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/Engine.h"

namespace testing_support {

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "brivolt-test-XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    path_ = made ? made : tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& relative, const std::string& text) const {
    auto p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

 private:
  std::filesystem::path path_;
};

// A content folder whose scene 0 is `scene0` (and scene 1 `scene1` when given).
class TestContent : public TempDir {
 public:
  explicit TestContent(const std::string& scene0 = R"({"objects": []})", const std::string& scene1 = "",
                       const std::string& extraSettings = "") {
    std::string scenes = scene1.empty() ? R"(["scenes/a.json"])" : R"(["scenes/a.json", "scenes/b.json"])";
    write("settings.json", "{\"scenes\": " + scenes + ", \"fixedStep\": 0.02" + extraSettings + "}");
    write("scenes/a.json", scene0);
    if (!scene1.empty()) write("scenes/b.json", scene1);
  }
};

// Loads scene 0 of `dir` and returns the content error it stops with; nullopt when it loads.
inline std::optional<eng::ContentError> sceneLoadError(const std::filesystem::path& dir) {
  eng::Engine engine(dir);
  try {
    engine.loadSceneNow(0);
  } catch (const eng::ContentError& e) {
    return e;
  }
  return std::nullopt;
}

}  // namespace testing_support
