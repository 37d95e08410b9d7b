// The key-value store kept as one document in a text slot (the browser build's durable store).
#pragma once
#include <memory>

#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/TextSlots.h"

namespace eng {

class SlotStore final : public KeyValueStore {
 public:
  static constexpr const char* kSlot = "store";

  // Loads slot "store". A document that cannot be parsed is copied to "store.damaged-<unix time>[-n]"
  // and the store starts empty; slots that cannot be read leave a store kept in memory only.
  // Either way one error line says what happened, and the game goes on.
  explicit SlotStore(std::unique_ptr<TextSlots> slots);

  int getInt(std::string_view key, int fallback = 0) const override;
  std::optional<std::string> getText(std::string_view key) const override;
  bool has(std::string_view key) const override;

  // Each setter rewrites the whole document; when the slots refuse it (full storage) the value stays
  // in memory, the setter returns false, and the first refusal of a run of them is logged.
  // Keys and texts must be valid UTF-8; anything else is refused (false) and not kept.
  bool setInt(std::string_view key, int value) override;
  bool setText(std::string_view key, std::string_view value) override;

  std::map<std::string, Value, std::less<>> all() const override;

  // False when the slots could not be read at launch (or a damaged document could not be set aside):
  // values then live in memory only and every setter returns false.
  bool canPersist() const { return canPersist_; }

 private:
  void load();
  bool setAside(const std::string& text, std::string& where);
  bool commit();

  std::unique_ptr<TextSlots> slots_;
  MemoryStore memory_;
  bool canPersist_ = true;
  bool lastWriteFailed_ = false;
};

}  // namespace eng
