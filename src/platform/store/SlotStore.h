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
  // and the store starts empty; values of the wrong kind are dropped one by one, the original copied
  // to such a slot; slots that cannot be read leave a store kept in memory only. Each of these says
  // what happened in an error line, and the game goes on.
  explicit SlotStore(std::unique_ptr<TextSlots> slots);
  ~SlotStore() override;

  // The slot is written at once (one write per commit, so one per frame at most).
  bool flush() override;

 private:
  void load();
  bool keepCopy(std::string_view text, std::string& where) override;
  // Rewrites the whole document; when the slots refuse it (full storage) the values stay in memory,
  // the next commit tries again, and the first refusal of a run of them is logged.
  void persist(std::string document) override;

  std::unique_ptr<TextSlots> slots_;
  bool lastWriteFailed_ = false;
};

}  // namespace eng
