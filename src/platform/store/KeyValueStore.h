// The persistent key-value store of integers and texts that outlives a launch.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class KeyValueStore {
 public:
  using Value = std::variant<int, std::string>;

  virtual ~KeyValueStore() = default;

  // Integer slot; a key never written (or holding a text) reads as `fallback`.
  virtual int getInt(std::string_view key, int fallback = 0) const = 0;
  // Text slot; nullopt when the key holds no text.
  virtual std::optional<std::string> getText(std::string_view key) const = 0;
  virtual bool has(std::string_view key) const = 0;

  // Setters return false when the value could not be made durable; the value then stays in memory.
  virtual bool setInt(std::string_view key, int value) = 0;
  virtual bool setText(std::string_view key, std::string_view value) = 0;

  // The value under `key` was found damaged and is about to be rebuilt by its reader: a durable
  // store keeps a copy of its document as it stands, beside the store and never under a key.
  virtual void keepDamaged(std::string_view /*key*/) {}

  // Every stored key and value, ordered by key (dumps and tests).
  virtual std::map<std::string, Value, std::less<>> all() const = 0;
};

}  // namespace eng
