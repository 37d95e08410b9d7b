// A store kept whole in memory and written out as one document at each commit that follows a change.
#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/StoreDocument.h"

namespace eng {

class DocumentStore : public KeyValueStore {
 public:
  int getInt(std::string_view key, int fallback = 0) const override { return memory_.getInt(key, fallback); }
  std::optional<std::string> getText(std::string_view key) const override { return memory_.getText(key); }
  bool has(std::string_view key) const override { return memory_.has(key); }
  std::map<std::string, Value, std::less<>> all() const override { return memory_.all(); }

  // Keys and texts must be valid UTF-8 (the document is JSON); anything else is refused (false) and
  // not kept. Otherwise the value is kept in memory, for the next commit to write out.
  bool setInt(std::string_view key, int value) override;
  bool setText(std::string_view key, std::string_view value) override;

  // Writes the whole document when something changed since the last commit (or the last one failed).
  void commit() override;

  // Keeps a side copy of the document as it stands, once for each damaged value met.
  void keepDamaged(std::string_view key) override;

  // False when the document could not be read at launch, or a damaged one could not be kept aside:
  // values then live in memory only and every setter returns false.
  bool canPersist() const { return canPersist_; }

 protected:
  // Writes `document` out, now or on a writer of its own. A failure is reported with failed().
  virtual void persist(std::string document) = 0;
  // Marks the values as changed, so that the next commit writes them (a failed write, a rebuild).
  void changed() { dirty_ = true; }
  // Writes `text` to a new side copy beside the store, never over an earlier one; `where` names
  // the copy, or says why there is none.
  virtual bool keepCopy(std::string_view text, std::string& where) = 0;

  // A document read at launch had values that were dropped: keeps the original text in a side copy,
  // logs one line for each dropped key, then writes the kept values back. `name` names the store in
  // those lines.
  void keepOriginalOfDropped(std::string_view original, const std::vector<storedoc::DroppedValue>& dropped,
                             const std::string& name);

  MemoryStore memory_;
  bool canPersist_ = true;
  bool dirty_ = false;

 private:
  std::set<std::string, std::less<>> keptDamaged_;
};

}  // namespace eng
