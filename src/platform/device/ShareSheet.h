// Handing a file and a text to the device's own way of sharing them with another app or person.
#pragma once
#include <filesystem>
#include <string>

#include "platform/Engine.h"

namespace eng {

class ShareSheet : public System {
 public:
  // Offers the file at `file` (of type `mimeType`) together with `text`. False when it could not
  // even be offered (the file cannot be read, the device has no way to share).
  virtual bool share(const std::filesystem::path& file, const std::string& mimeType, const std::string& text) = 0;
};

// The current engine's share sheet, or nullptr when the host added none.
ShareSheet* shareSheet();

}  // namespace eng
