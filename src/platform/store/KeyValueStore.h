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

  // Setters return false when the store refused the value, or cannot keep values after this launch
  // (the value then stays in memory). Reads see every value set, committed or not.
  virtual bool setInt(std::string_view key, int value) = 0;
  virtual bool setText(std::string_view key, std::string_view value) = 0;

  // Everything set since the last commit lands in one atomic commit: the document before it or the
  // document after it, never a mix. Never waits for the disk; the engine commits at the end of every
  // frame. A commit that fails is tried again by the next one.
  virtual void commit() {}
  // Commits and waits until the last commit is durable; false when it could not be written.
  virtual bool flush() { return true; }

  // The value under `key` was found damaged and is about to be rebuilt by its reader: a durable
  // store keeps a copy of its document as it stands, beside the store and never under a key.
  virtual void keepDamaged(std::string_view /*key*/) {}

  // Every stored key and value, ordered by key (dumps and tests).
  virtual std::map<std::string, Value, std::less<>> all() const = 0;
};

}  // namespace eng
