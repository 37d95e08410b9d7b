// The text form of a whole store: {"format": 1, "values": {"music": 1, "tyuiop": "AQ..."}}.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"

namespace eng::storedoc {

// The game's own store is a few hundred bytes; a document past this size is not one it wrote.
inline constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;

// The document for `values`: a JSON integer is an integer slot, a JSON string a text slot.
std::string write(const std::map<std::string, KeyValueStore::Value, std::less<>>& values);

// A value of a readable document that was left out: neither an integer in 32 bits nor a text.
struct DroppedValue {
  std::string key;
  std::string why;
};

// Fills `into` from a document. Text that is not a store document (larger than kMaxBytes, not
// JSON, nested too deep, the wrong shape) returns false, says why in `failure` and leaves `into`
// untouched. Otherwise every good value is kept and each damaged one is listed in `dropped`.
bool read(std::string_view text, MemoryStore& into, std::string& failure, std::vector<DroppedValue>& dropped);

// Keys and texts of a store are UTF-8.
bool isUtf8(std::string_view text);

// `text` quoted as a JSON string, for log lines that name a key.
std::string quoted(std::string_view text);

}  // namespace eng::storedoc
