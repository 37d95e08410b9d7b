// The store the game reads and writes; an in-memory one until a launch sets the real one.
#include <map>

#include "platform/store/KeyValueStore.h"

namespace eng {
namespace {
// Minimal in-memory fallback, so code run without a launch (tests) never touches disk.
class FallbackStore : public KeyValueStore {
 public:
  int getInt(std::string_view key, int fallback) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
  }
  std::optional<std::string> getText(std::string_view key) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::nullopt;
  }
  bool has(std::string_view key) const override { return values_.find(key) != values_.end(); }
  bool setInt(std::string_view key, int value) override {
    values_[std::string(key)] = value;
    return true;
  }
  bool setText(std::string_view key, std::string_view value) override {
    values_[std::string(key)] = std::string(value);
    return true;
  }
  std::map<std::string, Value, std::less<>> all() const override { return values_; }

 private:
  std::map<std::string, Value, std::less<>> values_;
};

KeyValueStore* g_store = nullptr;
}  // namespace

KeyValueStore& KeyValueStore::current() {
  static FallbackStore fallback;
  return g_store ? *g_store : fallback;
}

void KeyValueStore::setCurrent(KeyValueStore* store) { g_store = store; }

}  // namespace eng
