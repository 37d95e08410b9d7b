// Fuzzes content loading: a scene and a template (the input split at its first NUL byte) are loaded
// beside the real content, then a few frames run. A content error is the one way to refuse them.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "core/GameComponents.h"
#include "platform/Engine.h"

namespace fs = std::filesystem;

namespace {

void writeText(const fs::path& file, std::string_view text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A content folder whose scene 0 is scenes/fuzz.json and that also holds templates/fuzz.json; the
// rest (the real templates, art, sounds, fonts) are links to the built-in content.
const fs::path& contentDir() {
  static const fs::path dir = [] {
    std::string tmpl = (fs::temp_directory_path() / "brivolt-fuzz-XXXXXX").string();
    fs::path d = mkdtemp(tmpl.data());
    const fs::path real = BRIVOLT_CONTENT_DIR;
    for (const auto& entry : fs::directory_iterator(real)) {
      const std::string name = entry.path().filename().string();
      if (name == "settings.json" || name == "scenes" || name == "templates") continue;
      fs::create_directory_symlink(entry.path(), d / name);
    }
    fs::create_directories(d / "scenes");
    fs::create_directories(d / "templates");
    for (const auto& entry : fs::directory_iterator(real / "templates"))
      fs::create_symlink(entry.path(), d / "templates" / entry.path().filename());
    std::ifstream in(real / "settings.json");
    std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The built-in scene list gives way to the one scene under test.
    size_t at = settings.find("\"scenes\"");
    size_t end = settings.find(']', at);
    settings.replace(at, end + 1 - at, R"("scenes": ["scenes/fuzz.json"])");
    writeText(d / "settings.json", settings);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(contentDir(), ec);
    });
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  static const bool registered = (game::registerGameComponents(), true);
  (void)registered;
  std::string_view input = fuzz::text(data, size);
  size_t cut = input.find('\0');
  writeText(contentDir() / "scenes" / "fuzz.json", input.substr(0, cut));
  writeText(contentDir() / "templates" / "fuzz.json", cut == input.npos ? "{}" : input.substr(cut + 1));

  eng::Engine engine(contentDir());
  try {
    engine.loadSceneNow(0);
  } catch (const eng::ContentError&) {
    return 0;
  }
  for (int i = 0; i < 5; ++i) engine.frame(1.0 / 60);
  return 0;
}
