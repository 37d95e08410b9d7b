// A key-value store that lives only as long as the process: tests, and targets with no durable storage.
#pragma once
#include <map>
#include <string>

#include "platform/store/KeyValueStore.h"

namespace eng {

class MemoryStore final : public KeyValueStore {
 public:
  int getInt(std::string_view key, int fallback = 0) const override;
  std::optional<std::string> getText(std::string_view key) const override;
  bool has(std::string_view key) const override;
  bool setInt(std::string_view key, int value) override;
  bool setText(std::string_view key, std::string_view value) override;
  std::map<std::string, Value, std::less<>> all() const override;

 private:
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace eng
