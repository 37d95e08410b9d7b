// localStorage throws in private browsing, with storage blocked, and when full: every call is caught in
// the page and turned into a result the store can act on.
#include "platform/backend/web/LocalStorageSlots.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

namespace {

// 0 absent, 1 found (*text set, malloc'd), -1 failed (*text holds the error, malloc'd).
// clang-format off
EM_JS(int, brivolt_storage_read, (const char* key, char** text), {
  var copy = function(s) {
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    HEAPU32[text >> 2] = p;
  };
  try {
    var value = window.localStorage.getItem(UTF8ToString(key));
    if (value === null) return 0;
    copy(value);
    return 1;
  } catch (e) {
    copy(String(e && e.name ? e.name + ": " + e.message : e));
    return -1;
  }
});
// clang-format on

// 1 written; 0 refused (*error set, malloc'd).
// clang-format off
EM_JS(int, brivolt_storage_write, (const char* key, const char* value, int length, char** error), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value, length));
    return 1;
  } catch (e) {
    var s = String(e && e.name ? e.name + ": " + e.message : e);
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    HEAPU32[error >> 2] = p;
    return 0;
  }
});
// clang-format on

std::string takeText(char* p) {
  std::string s = p ? p : "";
  std::free(p);
  return s;
}

}  // namespace

namespace eng::web {

TextSlots::Read LocalStorageSlots::read(std::string_view name, std::string& text, std::string& failure) {
  std::string key = kKeyPrefix + std::string(name);
  char* result = nullptr;
  switch (brivolt_storage_read(key.c_str(), &result)) {
    case 0:
      return Read::Absent;
    case 1:
      text = takeText(result);
      return Read::Ok;
    default:
      failure = takeText(result);
      return Read::Failed;
  }
}

bool LocalStorageSlots::write(std::string_view name, std::string_view text, std::string& failure) {
  std::string key = kKeyPrefix + std::string(name);
  std::string value(text);
  char* error = nullptr;
  if (brivolt_storage_write(key.c_str(), value.c_str(), static_cast<int>(value.size()), &error)) return true;
  failure = takeText(error);
  return false;
}

}  // namespace eng::web
