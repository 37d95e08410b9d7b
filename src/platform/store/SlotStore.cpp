// Slot store: one document in one slot, replaced whole on every write.
#include "platform/store/SlotStore.h"

#include <ctime>

#include "platform/log/Log.h"
#include "platform/store/StoreDocument.h"

namespace eng {

// Reads the slot once at construction into memory_, after which values are served from memory and
// each write replaces the whole slot. Loading tells an absent slot, an unreadable one and a
// damaged document apart, since only the first is a plain fresh start. Two flags carry the
// outcome: canPersist_ is cleared when the old content could be neither read nor copied,
// lastWriteFailed_ follows the latest write, and flush() reports both.
SlotStore::SlotStore(std::unique_ptr<TextSlots> slots) : slots_(std::move(slots)) { load(); }

void SlotStore::load() {
  std::string text;
  std::string failure;
  switch (slots_->read(kSlot, text, failure)) {
    case TextSlots::Read::Absent:
      return;
    case TextSlots::Read::Failed:
      // The slot may still hold good progress that could not be seen, so this is not treated as an
      // empty store.
      canPersist_ = false;
      log::error("Saved progress cannot be read (" + failure +
                 "); this session keeps its progress in memory only and loses it when closed");
      return;
    case TextSlots::Read::Ok:
      break;
  }
  std::vector<storedoc::DroppedValue> dropped;
  if (storedoc::read(text, memory_, failure, dropped)) {
    // memory_ already lacks the dropped values; only `text` still has them, and the next write
    // replaces the slot.
    if (!dropped.empty()) keepOriginalOfDropped(text, dropped, "Saved progress");
    return;
  }

  std::string where;
  // The copy comes before any write to kSlot. `where` receives the new slot's name on success and
  // the reason on failure.
  if (keepCopy(text, where)) {
    log::error("Saved progress is damaged (" + failure + "); kept it as \"" + where +
               "\" and started with an empty store");
  } else {
    canPersist_ = false;
    log::error("Saved progress is damaged (" + failure + ") and could not be set aside (" + where +
               "); started with an empty store that will not be saved this session");
  }
}

// Copies a damaged document to the first free "store.damaged-<unix time>[-n]" slot.
bool SlotStore::keepCopy(std::string_view text, std::string& where) {
  const std::string base = std::string(kSlot) + ".damaged-" + std::to_string(std::time(nullptr));
  // At time 1700000000 the names run from store.damaged-1700000000 through -2 up to -999.
  for (int attempt = 1; attempt < 1000; ++attempt) {
    std::string name = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    std::string existing;
    std::string failure;
    switch (slots_->read(name, existing, failure)) {
      case TextSlots::Read::Ok:
        // Continues the for loop with the next name, while the break under Absent leaves only the
        // switch and goes on to the write.
        continue;
      // An unreadable name might be taken, so the search ends rather than risk overwriting an
      // earlier copy.
      case TextSlots::Read::Failed:
        where = failure;
        return false;
      case TextSlots::Read::Absent:
        break;
    }
    if (!slots_->write(name, text, failure)) {
      where = failure;
      return false;
    }
    where = name;
    return true;
  }
  where = "no free name";
  return false;
}

// Commits here because slots_ is still alive and persist() still resolves to this class; a base
// destructor would have neither.
SlotStore::~SlotStore() { commit(); }

void SlotStore::persist(std::string document) {
  std::string failure;
  if (slots_->write(kSlot, document, failure)) {
    // Logged only on the first success after a failure, which closes the run of refusals.
    if (lastWriteFailed_) log::info("Saved progress is being written again");
    lastWriteFailed_ = false;
    return;
  }
  if (!lastWriteFailed_) {
    log::error("Progress not saved (" + failure + "); changes are kept in memory for this session");
  }
  lastWriteFailed_ = true;
  changed();  // the next commit tries again
}

bool SlotStore::flush() {
  commit();
  return canPersist_ && !lastWriteFailed_;
}

}  // namespace eng
