// Store documents through nlohmann::json; the same shape the file store writes.
#include "platform/store/StoreDocument.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace eng::storedoc {
namespace {
using json = nlohmann::json;
constexpr int kFormat = 1;

bool readValues(const json& doc, MemoryStore& values, std::string& failure) {
  if (!doc.is_object() || !doc.contains("format") || !doc.contains("values")) {
    failure = "not a store document";
    return false;
  }
  const json& format = doc["format"];
  if (!format.is_number_integer() || format.get<long long>() != kFormat) {
    failure = "unknown store format " + format.dump();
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
    if (!value.is_number_integer()) {
      failure = "value of \"" + key + "\" is neither an integer nor a text";
      return false;
    }
    bool fits = value.is_number_unsigned() ? value.get<unsigned long long>() <=
                                                 static_cast<unsigned long long>(std::numeric_limits<int>::max())
                                           : value.get<long long>() >= std::numeric_limits<int>::min() &&
                                                 value.get<long long>() <= std::numeric_limits<int>::max();
    if (!fits) {
      failure = "value of \"" + key + "\" is out of the 32-bit range";
      return false;
    }
    values.setInt(key, static_cast<int>(value.get<long long>()));
  }
  return true;
}
}  // namespace

std::string write(const std::map<std::string, KeyValueStore::Value, std::less<>>& values) {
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
  return doc.dump();
}

bool read(std::string_view text, MemoryStore& into, std::string& failure) {
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    failure = text.empty() ? "it is empty" : "it is not valid JSON";
    return false;
  }
  MemoryStore parsed;
  if (!readValues(doc, parsed, failure)) return false;
  into = std::move(parsed);
  return true;
}

bool isUtf8(std::string_view text) {
  try {
    (void)json(std::string(text)).dump();
    return true;
  } catch (const json::type_error&) {
    return false;
  }
}

}  // namespace eng::storedoc
