// Packing and unpacking of array records.
#include "services/StoredArrays.h"

#include <bit>
#include <cstdint>
#include <exception>
#include <optional>

#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "services/Base64.h"

namespace game::StoredArrays {
namespace {

constexpr std::uint8_t kFloatTag = 0;
constexpr std::uint8_t kIntTag = 1;

// Shifts rather than memcpy, so the byte order is the same on any host.
std::vector<std::uint8_t> pack(std::uint8_t tag, const std::vector<std::uint32_t>& words) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(1 + 4 * words.size());
  bytes.push_back(tag);
  for (std::uint32_t word : words) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(word >> shift));
  }
  return bytes;
}

// The element words of the record under `key`, or nullopt (logged unless absent).
std::optional<std::vector<std::uint32_t>> unpack(eng::KeyValueStore& store, const std::string& key, std::uint8_t tag,
                                                 const char* kindName) {
  if (!store.has(key)) return std::nullopt;
  // A key holding an integer, or text that is not Base64, can only come from outside the game;
  // it is treated like any other damaged record.
  std::optional<std::string> text = store.getText(key);
  std::optional<std::vector<std::uint8_t>> bytes;
  if (text) bytes = base64::decode(*text);
  // The caller rebuilds a damaged record, so the store first keeps a copy of what it held.
  if (!bytes || bytes->empty() || (bytes->size() - 1) % 4 != 0) {
    eng::log::error("Corrupt preference file for " + key);
    store.keepDamaged(key);
    return std::nullopt;
  }
  if ((*bytes)[0] != tag) {
    eng::log::error(key + " is not a " + kindName + " array");
    store.keepDamaged(key);
    return std::nullopt;
  }
  std::vector<std::uint32_t> words((bytes->size() - 1) / 4);
  for (size_t i = 0; i < words.size(); ++i) {
    const std::uint8_t* b = bytes->data() + 1 + 4 * i;
    words[i] =
        std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24);
  }
  return words;
}

bool save(eng::KeyValueStore& store, const std::string& key, std::uint8_t tag,
          const std::vector<std::uint32_t>& words) {
  try {
    return store.setText(key, base64::encode(pack(tag, words)));
  } catch (const std::exception&) {
    return false;  // A store that throws has refused the text, the same as one that returns false.
  }
}

}  // namespace

std::vector<int> LoadInts(eng::KeyValueStore& store, const std::string& key) {
  auto words = unpack(store, key, kIntTag, "Int32");
  if (!words) return {};
  std::vector<int> values;
  values.reserve(words->size());
  for (std::uint32_t word : *words) values.push_back(std::bit_cast<std::int32_t>(word));
  return values;
}

std::vector<float> LoadFloats(eng::KeyValueStore& store, const std::string& key) {
  auto words = unpack(store, key, kFloatTag, "Float");
  if (!words) return {};
  std::vector<float> values;
  values.reserve(words->size());
  for (std::uint32_t word : *words) values.push_back(std::bit_cast<float>(word));
  return values;
}

bool SaveInts(eng::KeyValueStore& store, const std::string& key, const std::vector<int>& values) {
  std::vector<std::uint32_t> words;
  words.reserve(values.size());
  for (int value : values) words.push_back(std::bit_cast<std::uint32_t>(static_cast<std::int32_t>(value)));
  return save(store, key, kIntTag, words);
}

bool SaveFloats(eng::KeyValueStore& store, const std::string& key, const std::vector<float>& values) {
  std::vector<std::uint32_t> words;
  words.reserve(values.size());
  for (float value : values) words.push_back(std::bit_cast<std::uint32_t>(value));
  return save(store, key, kFloatTag, words);
}

std::vector<int> LoadInts(const std::string& key) { return LoadInts(eng::store(), key); }
std::vector<float> LoadFloats(const std::string& key) { return LoadFloats(eng::store(), key); }
bool SaveInts(const std::string& key, const std::vector<int>& values) { return SaveInts(eng::store(), key, values); }
bool SaveFloats(const std::string& key, const std::vector<float>& values) {
  return SaveFloats(eng::store(), key, values);
}

}  // namespace game::StoredArrays
