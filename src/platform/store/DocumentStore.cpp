// Setters and damage handling shared by the file store and the browser's slot store.
#include "platform/store/DocumentStore.h"

#include "platform/log/Log.h"

namespace eng {

bool DocumentStore::setInt(std::string_view key, int value) {
  if (!storedoc::isUtf8(key)) {
    log::error("Store refused a key that is not UTF-8 text");
    return false;
  }
  memory_.setInt(key, value);
  dirty_ = true;
  return canPersist_;
}

bool DocumentStore::setText(std::string_view key, std::string_view value) {
  if (!storedoc::isUtf8(key) || !storedoc::isUtf8(value)) {
    log::error("Store refused a key or text that is not UTF-8 text");
    return false;
  }
  memory_.setText(key, value);
  dirty_ = true;
  return canPersist_;
}

void DocumentStore::commit() {
  if (!dirty_ || !canPersist_) return;
  dirty_ = false;
  persist(storedoc::write(memory_.all()));
}

void DocumentStore::keepDamaged(std::string_view key) {
  if (!memory_.has(key)) return;
  // The same damaged value read again (before its reader rebuilds it) is already kept.
  std::optional<std::string> text = memory_.getText(key);
  std::string seen = std::string(key) + (text ? "\0t" + *text : "\0i" + std::to_string(memory_.getInt(key)));
  if (!keptDamaged_.insert(seen).second) return;
  std::string where;
  if (keepCopy(storedoc::write(memory_.all()), where)) {
    log::error("Kept the store holding the damaged record " + storedoc::quoted(key) + " as " + where);
  } else {
    log::error("The store holding the damaged record " + storedoc::quoted(key) + " could not be kept aside (" + where +
               ")");
  }
}

void DocumentStore::keepOriginalOfDropped(std::string_view original, const std::vector<storedoc::DroppedValue>& dropped,
                                          const std::string& name) {
  std::string where;
  bool kept = keepCopy(original, where);
  for (const auto& d : dropped) {
    log::error(name + ": the value of " + storedoc::quoted(d.key) + " is damaged (" + d.why + ") and was dropped; " +
               (kept ? "the original is kept as " + where : "the original could not be kept aside (" + where + ")"));
  }
  if (!kept) {
    // Rewriting now would lose the only copy of the dropped values.
    canPersist_ = false;
    return;
  }
  dirty_ = true;
  flush();
}

}  // namespace eng
