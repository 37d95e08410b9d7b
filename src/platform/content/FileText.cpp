// Whole-file reads through stdio.
#include "platform/content/FileText.h"

#include <cstdio>
#include <memory>

namespace eng {

// Appends chunks until fread returns zero, which can mean the end or an error; ferror tells them
// apart, so an empty file gives empty text, not nullopt.
std::optional<std::string> readFileText(const std::filesystem::path& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) return std::nullopt;
  std::string text;
  char chunk[16 * 1024];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0) text.append(chunk, n);
  if (std::ferror(f.get())) return std::nullopt;
  return text;
}

}  // namespace eng
