// URL checks shared by every opener.
#include "platform/device/UrlOpener.h"

#include "platform/log/Log.h"

namespace eng {

bool isOpenableUrl(std::string_view url) {
  size_t colon = url.find(':');
  // Both sides of the first colon must be non-empty: ":x" and "file:" are refused.
  if (colon == std::string_view::npos || colon == 0 || colon + 1 >= url.size()) return false;
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!alpha(url[0])) return false;
  for (size_t i = 1; i < colon; ++i) {
    char c = url[i];
    if (!alpha(c) && !digit(c) && c != '+' && c != '-' && c != '.') return false;
  }
  // Bytes above 127 fail whether char is signed or not: as negatives they fall below "!",
  // otherwise they lie above "~".
  for (char c : url)
    if (c < '!' || c > '~') return false;
  return true;
}

std::string fileUrl(const std::filesystem::path& absolutePath) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file://";
  // Unsigned bytes keep c >> 4 within 0 to 15; a negative char would index outside the hex table.
  for (unsigned char c : absolutePath.string()) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                 c == '_' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High half first, then low: a space, 0x20, becomes "%20", and the UTF-8 bytes C3 A9 become
      // "%C3%A9".
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool UrlOpener::open(const std::string& url) {
  if (!isOpenableUrl(url)) {
    log::warning("not opening \"" + url + "\": not an absolute URL");
    return false;
  }
  return openWithDevice(url);
}

UrlOpener* urlOpener() { return Engine::exists() ? Engine::current().system<UrlOpener>() : nullptr; }

bool openUrl(const std::string& url) {
  UrlOpener* o = urlOpener();
  return o && o->open(url);
}

}  // namespace eng
