// Staging a share with the page (web/page.js, Module.brivoltShare). The Web Share API needs a user
// gesture: the page sends it at once while the tap that led here still counts as one, and otherwise
// with the player's next tap.
#include "platform/backend/web/WebShareSheet.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/log/Log.h"

namespace {
// 1 when the page took the share.
// clang-format off
EM_JS(int, brivolt_stage_share, (const unsigned char* bytes, int size, const char* name, const char* type,
                                 const char* text), {
  if (!Module.brivoltShare) return 0;
  Module.brivoltShare(HEAPU8.slice(bytes, bytes + size), UTF8ToString(name), UTF8ToString(type), UTF8ToString(text));
  return 1;
});
// clang-format on

bool readFile(const std::filesystem::path& path, std::vector<unsigned char>& out) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) return false;
  unsigned char chunk[64 * 1024];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0) out.insert(out.end(), chunk, chunk + n);
  return !std::ferror(f.get());
}
}  // namespace

namespace eng::web {

bool WebShareSheet::share(const std::filesystem::path& file, const std::string& mimeType, const std::string& text) {
  std::vector<unsigned char> bytes;
  if (!readFile(file, bytes) || bytes.empty()) {
    log::warning("nothing to share: " + file.string() + " cannot be read");
    return false;
  }
  std::string name = file.filename().string();
  if (brivolt_stage_share(bytes.data(), static_cast<int>(bytes.size()), name.c_str(), mimeType.c_str(), text.c_str()))
    return true;
  log::warning("this page cannot share");
  return false;
}

}  // namespace eng::web
