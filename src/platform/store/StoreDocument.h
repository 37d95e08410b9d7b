// The text form of a whole store: {"format": 1, "values": {"music": 1, "tyuiop": "AQ..."}}.
#pragma once
#include <string>
#include <string_view>

#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"

namespace eng::storedoc {

// The document for `values`: a JSON integer is an integer slot, a JSON string a text slot.
std::string write(const std::map<std::string, KeyValueStore::Value, std::less<>>& values);

// Fills `into` from a document. On text that is not a store document (not JSON, wrong shape,
// an integer outside 32 bits) returns false, says why in `failure` and leaves `into` untouched.
bool read(std::string_view text, MemoryStore& into, std::string& failure);

// Keys and texts of a store are UTF-8.
bool isUtf8(std::string_view text);

}  // namespace eng::storedoc
