// Fuzzes the store document reader, alone and inside the browser's slot store, with any stored text.
#include <map>
#include <memory>

#include "FuzzSupport.h"
#include "platform/store/SlotStore.h"
#include "platform/store/StoreDocument.h"

namespace {

class MapSlots final : public eng::TextSlots {
 public:
  explicit MapSlots(std::map<std::string, std::string, std::less<>>& texts) : texts_(texts) {}
  Read read(std::string_view name, std::string& text, std::string&) override {
    auto it = texts_.find(name);
    if (it == texts_.end()) return Read::Absent;
    text = it->second;
    return Read::Ok;
  }
  bool write(std::string_view name, std::string_view text, std::string&) override {
    texts_.insert_or_assign(std::string(name), std::string(text));
    return true;
  }

 private:
  std::map<std::string, std::string, std::less<>>& texts_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  std::string_view text = fuzz::text(data, size);

  // A document that reads writes back to one that reads the same, with nothing dropped.
  eng::MemoryStore values;
  std::string failure;
  std::vector<eng::storedoc::DroppedValue> dropped;
  if (eng::storedoc::read(text, values, failure, dropped)) {
    eng::MemoryStore again;
    std::vector<eng::storedoc::DroppedValue> droppedAgain;
    FUZZ_CHECK(eng::storedoc::read(eng::storedoc::write(values.all()), again, failure, droppedAgain));
    FUZZ_CHECK(droppedAgain.empty() && again.all() == values.all());
  } else {
    FUZZ_CHECK(values.all().empty() && !failure.empty());
  }

  // In a store: nothing that was stored is lost. What is not kept as a value is kept in a copy.
  std::map<std::string, std::string, std::less<>> slots{{"store", std::string(text)}};
  {
    eng::SlotStore store(std::make_unique<MapSlots>(slots));
    FUZZ_CHECK(store.canPersist());
    bool damaged = !eng::storedoc::read(text, values, failure, dropped) || !dropped.empty();
    size_t copies = 0;
    for (auto& [name, kept] : slots)
      if (name.rfind("store.damaged-", 0) == 0) {
        ++copies;
        FUZZ_CHECK(kept == text);
      }
    FUZZ_CHECK(copies == (damaged ? 1u : 0u));
    FUZZ_CHECK(store.setInt("music", 1));
  }
  return 0;
}
