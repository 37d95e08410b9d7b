// Opening a URL with the device (browser, store app, image viewer), and building file URLs.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Engine.h"

namespace eng {

class UrlOpener : public System {
 public:
  // Hands `url` to the device. Only absolute URLs ("scheme:rest", no blanks or control characters)
  // are passed on, so a link can never reach the opener as an option or a file name.
  // False when the URL is refused or the device could not open it.
  bool open(const std::string& url);
  // Whether a store app takes "market://" links on this device.
  virtual bool opensStoreLinks() const { return false; }

 protected:
  virtual bool openWithDevice(const std::string& url) = 0;
};

// "scheme:" followed by at least one character, the scheme as URLs define it, and nothing below
// "!" or above "~" anywhere.
bool isOpenableUrl(std::string_view url);

// "file://" and the absolute path with every byte outside A-Z a-z 0-9 - . _ ~ / percent-encoded.
std::string fileUrl(const std::filesystem::path& absolutePath);

// The current engine's URL opener, or nullptr when the host added none.
UrlOpener* urlOpener();
// Opens `url` with the current opener; false when there is none or it refused.
bool openUrl(const std::string& url);

}  // namespace eng
