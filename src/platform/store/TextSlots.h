// Named texts a platform keeps across launches (the browser's localStorage); one of them holds the whole store.
#pragma once
#include <string>
#include <string_view>

namespace eng {

class TextSlots {
 public:
  enum class Read { Ok, Absent, Failed };

  virtual ~TextSlots() = default;

  // Reads slot `name` into `text`; on Failed, `failure` says why (storage disabled or blocked).
  virtual Read read(std::string_view name, std::string& text, std::string& failure) = 0;
  // Replaces slot `name` whole; false with `failure` when the platform refused (storage full).
  virtual bool write(std::string_view name, std::string_view text, std::string& failure) = 0;
};

}  // namespace eng
