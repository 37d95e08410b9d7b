// Store documents through nlohmann::json; the same shape the file store writes.
#include "platform/store/StoreDocument.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/content/JsonReader.h"

namespace eng::storedoc {
namespace {
using json = nlohmann::json;
// Turns a store's map into compact JSON and back, with checks that go from the outside in: size,
// syntax, outer shape, then each value. A fault in the document as a whole fails the read, while a
// bad single value is only listed and skipped. Results are gathered in locals and moved to the
// caller at the end, so a failed read changes nothing but `failure`.
constexpr int kFormat = 1;
// A store document is two levels deep; the limit leaves room and keeps hostile nesting off the stack.
constexpr size_t kMaxDepth = 16;

// The default text fits only because readValues handles strings and fitting integers before it
// asks; a new caller must do the same.
const char* kindOf(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a flag";
    case json::value_t::number_float:
      return "a fraction";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    default:
      return "an integer outside 32 bits";
  }
}

bool readValues(const json& doc, MemoryStore& values, std::string& failure, std::vector<DroppedValue>& dropped) {
  // The order matters: contains() guards the lookups below, since operator[] on a const json needs
  // the key to exist.
  if (!doc.is_object() || !doc.contains("format") || !doc.contains("values")) {
    failure = "not a store document";
    return false;
  }
  const json& format = doc["format"];
  // The format must be a JSON integer, so 1.0 is refused as a fraction.
  if (!format.is_number_integer() || format.get<long long>() != kFormat) {
    // Only scalars are shown: the depth limit bounds the rest, but a line is no place for it.
    failure = "unknown store format " + (format.is_structured() ? std::string(kindOf(format)) : format.dump());
    return false;
  }
  const json& entries = doc["values"];
  if (!entries.is_object()) {
    failure = "\"values\" is not an object";
    return false;
  }
  for (const auto& [key, value] : entries.items()) {
    if (value.is_string()) {
      values.setText(key, value.get<std::string>());
      continue;
    }
    // Unsigned is tested first because is_number_integer() is true for it too:
    // 18446744073709551615 read as a long long would become -1 and pass. 2147483647 and
    // -2147483648 are kept, 2147483648 is dropped, and so is 3.0.
    bool fits = value.is_number_unsigned() ? value.get<unsigned long long>() <=
                                                 static_cast<unsigned long long>(std::numeric_limits<int>::max())
                : value.is_number_integer() ? value.get<long long>() >= std::numeric_limits<int>::min() &&
                                                  value.get<long long>() <= std::numeric_limits<int>::max()
                                            : false;
    if (!fits) {
      dropped.push_back({key, std::string(kindOf(value)) + " is neither an integer of 32 bits nor a text"});
      continue;
    }
    values.setInt(key, static_cast<int>(value.get<long long>()));
  }
  return true;
}
}  // namespace

std::string write(const std::map<std::string, KeyValueStore::Value, std::less<>>& values) {
  // Starts as an object, not a default json, so an empty store writes "values":{} and not null,
  // which readValues would reject.
  json entries = json::object();
  for (const auto& [key, value] : values) {
    if (const int* n = std::get_if<int>(&value)) {
      entries[key] = *n;
    } else {
      entries[key] = std::get<std::string>(value);
    }
  }
  json doc = json::object();
  doc["format"] = kFormat;
  doc["values"] = std::move(entries);
  // The default dump throws type_error on a key or text that is not UTF-8, so such strings must be
  // kept out beforehand with isUtf8().
  return doc.dump();
}

bool read(std::string_view text, MemoryStore& into, std::string& failure, std::vector<DroppedValue>& dropped) {
  // Checked before parsing, so an oversized text costs no parse; exactly 4194304 bytes still
  // passes.
  if (text.size() > kMaxBytes) {
    failure = "it is larger than 4 MiB";
    return false;
  }
  if (text.empty()) {
    failure = "it is empty";
    return false;
  }
  JsonReadFailure bad;
  std::optional<json> doc = readJson(text, kMaxDepth, bad);
  if (!doc) {
    failure = bad.where.empty() ? "it is not valid JSON" : "at " + bad.where + " " + bad.message;
    return false;
  }
  // Values read before a fault is found must not reach `into`, hence the scratch store.
  MemoryStore parsed;
  std::vector<DroppedValue> left;
  if (!readValues(*doc, parsed, failure, left)) return false;
  // Replaces the whole content of `into`; earlier keys are not merged.
  into = std::move(parsed);
  dropped = std::move(left);
  return true;
}

// Uses the serializer as the validator: a strict dump() throws type_error on a malformed sequence,
// so this accepts exactly what write() can put out.
bool isUtf8(std::string_view text) {
  try {
    (void)json(std::string(text)).dump();
    return true;
  } catch (const json::type_error&) {
    return false;
  }
}

std::string quoted(std::string_view text) {
  // The replace handler substitutes U+FFFD for malformed bytes instead of throwing, so even a key
  // that isUtf8() refuses can be logged. The -1 keeps the result on one line.
  return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace eng::storedoc
