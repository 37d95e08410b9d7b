// The key-value store kept as one document in a text slot (the browser build's durable store).
#pragma once
#include <memory>

#include "platform/store/DocumentStore.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/TextSlots.h"

namespace eng {

class SlotStore final : public DocumentStore {
 public:
  static constexpr const char* kSlot = "store";

  // Loads slot "store". A document that cannot be parsed is copied to "store.damaged-<unix time>[-n]"
  // and the store starts empty; slots that cannot be read leave a store kept in memory only.
  // Either way one error line says what happened, and the game goes on.
  explicit SlotStore(std::unique_ptr<TextSlots> slots);

  // False when the slots could not be read at launch (or a damaged document could not be set aside):
  // values then live in memory only and every setter returns false.
  bool canPersist() const { return canPersist_; }

 private:
  void load();
  bool setAside(const std::string& text, std::string& where);
  // Rewrites the whole document; when the slots refuse it (full storage) the value stays in memory,
  // the setter returns false, and the first refusal of a run of them is logged.
  bool commit() override;

  std::unique_ptr<TextSlots> slots_;
  bool canPersist_ = true;
  bool lastWriteFailed_ = false;
};

}  // namespace eng
