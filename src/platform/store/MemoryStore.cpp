// In-memory key-value store.
#include "platform/store/MemoryStore.h"

namespace eng {

// Keeps each key in one map entry whose variant holds either an integer or a text, so setting a
// key as one kind discards the other. Getters test the held kind and never convert: after
// setText("music", "1"), getInt("music", 5) gives 5 although has("music") is true.
int MemoryStore::getInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const int* value = std::get_if<int>(&it->second)) return *value;
  return fallback;
}

std::optional<std::string> MemoryStore::getText(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
  return std::nullopt;
}

bool MemoryStore::has(std::string_view key) const { return values_.find(key) != values_.end(); }

bool MemoryStore::setInt(std::string_view key, int value) {
  values_.insert_or_assign(std::string(key), Value(value));
  return true;
}

bool MemoryStore::setText(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), Value(std::string(value)));
  return true;
}

// Returns a copy, so later sets do not show in a map already handed out.
std::map<std::string, KeyValueStore::Value, std::less<>> MemoryStore::all() const { return values_; }

}  // namespace eng
