// Content for benchmarks that build their scenes in code: a folder in the temporary directory with
// one empty scene, 0.02 s steps and no gravity.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

// `name` names the folder; `scene` is the scene file's text.
inline std::filesystem::path emptySceneContent(const std::string& name, const std::string& scene) {
  auto d = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(d / "scenes");
  std::ofstream(d / "settings.json") << R"({"scenes": ["scenes/a.json"], "fixedStep": 0.02, "gravity": 0})";
  std::ofstream(d / "scenes/a.json") << scene;
  return d;
}

}  // namespace bench
