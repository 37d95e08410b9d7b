// Fuzzes the stored-array codec and the gem record with any text a store could hold under their keys.
#include <bit>
#include <cstring>

#include "FuzzSupport.h"
#include "platform/store/MemoryStore.h"
#include "services/Base64.h"
#include "services/GemRecord.h"
#include "services/StoredArrays.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  std::string_view text = fuzz::text(data, size);

  // Strict Base64: whatever decodes is the one canonical text of its bytes.
  if (auto bytes = Base64::decode(text)) FUZZ_CHECK(Base64::encode(*bytes) == text);

  eng::MemoryStore store;
  store.setText("wsxnko", text);
  store.setText("cvbnm", text);
  store.setText(GemRecord::kKey, text);

  // What loads saves back to a record that loads the same (floats by their bits, NaNs included).
  std::vector<int> ints = StoredArrays::LoadInts(store, "wsxnko");
  FUZZ_CHECK(StoredArrays::SaveInts(store, "wsxnko", ints));
  FUZZ_CHECK(StoredArrays::LoadInts(store, "wsxnko") == ints);
  std::vector<float> floats = StoredArrays::LoadFloats(store, "cvbnm");
  FUZZ_CHECK(StoredArrays::SaveFloats(store, "cvbnm", floats));
  std::vector<float> again = StoredArrays::LoadFloats(store, "cvbnm");
  FUZZ_CHECK(again.size() == floats.size() &&
             (floats.empty() || std::memcmp(again.data(), floats.data(), floats.size() * sizeof(float)) == 0));

  // The gem record: any stored text gives a balance, and a damaged one is rebuilt as a balance of 0.
  std::vector<int> record = StoredArrays::LoadInts(store, GemRecord::kKey);
  int balance = GemRecord::load(store);
  if (!GemRecord::hasBalance(record)) FUZZ_CHECK(balance == 0);
  FUZZ_CHECK(GemRecord::hasBalance(StoredArrays::LoadInts(store, GemRecord::kKey)));
  // Balances the record can hold come back exactly, whatever the filler.
  unsigned seed = size ? data[0] : 0;
  auto uniform = [&seed](int lo, int hi) {
    return lo + static_cast<int>((seed = seed * 1103515245u + 12345u) % (hi - lo + 1u));
  };
  if (balance >= -306783378 && balance <= 306783378) {
    GemRecord::save(store, balance, uniform);
    FUZZ_CHECK(GemRecord::load(store) == balance);
  }
  if (size >= 4) {
    int any = std::bit_cast<int>(
        static_cast<std::uint32_t>(data[0] | data[1] << 8 | data[2] << 16 | std::uint32_t{data[3]} << 24));
    if (any >= -306783378 && any <= 306783378) FUZZ_CHECK(GemRecord::unscramble(GemRecord::scramble(any)) == any);
  }
  return 0;
}
