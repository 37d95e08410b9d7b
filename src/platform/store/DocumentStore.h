// A store kept whole in memory and written out as one document after every change.
#pragma once
#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"

namespace eng {

class DocumentStore : public KeyValueStore {
 public:
  int getInt(std::string_view key, int fallback = 0) const override { return memory_.getInt(key, fallback); }
  std::optional<std::string> getText(std::string_view key) const override { return memory_.getText(key); }
  bool has(std::string_view key) const override { return memory_.has(key); }
  std::map<std::string, Value, std::less<>> all() const override { return memory_.all(); }

  // Keys and texts must be valid UTF-8 (the document is JSON); anything else is refused (false) and
  // not kept. Otherwise the value is kept in memory and the whole document is written out.
  bool setInt(std::string_view key, int value) override;
  bool setText(std::string_view key, std::string_view value) override;

 protected:
  // Writes every value out; false (and the value stays in memory only) when that fails.
  virtual bool commit() = 0;
  MemoryStore memory_;
};

}  // namespace eng
