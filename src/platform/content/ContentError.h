// The error of a content file that cannot be loaded: names the file and the place inside it.
#pragma once
#include <stdexcept>
#include <string>

namespace eng {

// A content file that cannot be loaded: names the file and the place inside it.
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string where, const std::string& message)
      : std::runtime_error(file + ": " + (where.empty() ? std::string("/") : where) + ": " + message),
        file_(std::move(file)),
        where_(std::move(where)) {}
  const std::string& file() const { return file_; }
  const std::string& where() const { return where_; }

 private:
  std::string file_, where_;
};

}  // namespace eng
