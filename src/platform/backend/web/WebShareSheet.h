// Sharing in the browser: the file and the text go to the page, which offers them through the Web
// Share API where the browser takes files, or downloads the file and copies the text elsewhere.
#pragma once
#include "platform/device/ShareSheet.h"

namespace eng::web {

class WebShareSheet final : public ShareSheet {
 public:
  // Reads the file (the captures live in the page's memory file system) and stages it with the
  // text; false when the file cannot be read or the page has no sharing.
  bool share(const std::filesystem::path& file, const std::string& mimeType, const std::string& text) override;
};

}  // namespace eng::web
