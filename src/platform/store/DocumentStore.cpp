// Setters shared by the file store and the browser's slot store.
#include "platform/store/DocumentStore.h"

#include "platform/log/Log.h"
#include "platform/store/StoreDocument.h"

namespace eng {

bool DocumentStore::setInt(std::string_view key, int value) {
  if (!storedoc::isUtf8(key)) {
    log::error("Store refused a key that is not UTF-8 text");
    return false;
  }
  memory_.setInt(key, value);
  return commit();
}

bool DocumentStore::setText(std::string_view key, std::string_view value) {
  if (!storedoc::isUtf8(key) || !storedoc::isUtf8(value)) {
    log::error("Store refused a key or text that is not UTF-8 text");
    return false;
  }
  memory_.setText(key, value);
  return commit();
}

}  // namespace eng
