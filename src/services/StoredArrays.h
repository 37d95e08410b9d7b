// The stored-array codec: integer and float arrays packed into one Base64 text slot of the store.
//
// Record bytes: a kind tag (0 = floats, 1 = integers), then four bytes per element, least
// significant first, on every host; no count field. Records written by earlier launches must keep
// loading, so this layout never changes.
#pragma once
#include <string>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace game::StoredArrays {

// Empty when the key is absent (silently), or when the record is damaged or of the other kind
// (with an error line in the log).
std::vector<int> LoadInts(eng::KeyValueStore& store, const std::string& key);
std::vector<float> LoadFloats(eng::KeyValueStore& store, const std::string& key);

// Replace whatever the key held; false when the store refused the text.
bool SaveInts(eng::KeyValueStore& store, const std::string& key, const std::vector<int>& values);
bool SaveFloats(eng::KeyValueStore& store, const std::string& key, const std::vector<float>& values);

// The same on eng::store().
std::vector<int> LoadInts(const std::string& key);
std::vector<float> LoadFloats(const std::string& key);
bool SaveInts(const std::string& key, const std::vector<int>& values);
bool SaveFloats(const std::string& key, const std::vector<float>& values);

}  // namespace game::StoredArrays
