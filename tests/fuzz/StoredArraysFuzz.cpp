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
  if (auto bytes = game::base64::decode(text)) FUZZ_CHECK(game::base64::encode(*bytes) == text);

  eng::MemoryStore store;
  store.setText("wsxnko", text);
  store.setText("cvbnm", text);
  store.setText(game::gem_record::kKey, text);

  // What loads saves back to a record that loads the same (floats by their bits, NaNs included).
  std::vector<int> ints = game::StoredArrays::LoadInts(store, "wsxnko");
  FUZZ_CHECK(game::StoredArrays::SaveInts(store, "wsxnko", ints));
  FUZZ_CHECK(game::StoredArrays::LoadInts(store, "wsxnko") == ints);
  std::vector<float> floats = game::StoredArrays::LoadFloats(store, "cvbnm");
  FUZZ_CHECK(game::StoredArrays::SaveFloats(store, "cvbnm", floats));
  std::vector<float> again = game::StoredArrays::LoadFloats(store, "cvbnm");
  FUZZ_CHECK(again.size() == floats.size() &&
             (floats.empty() || std::memcmp(again.data(), floats.data(), floats.size() * sizeof(float)) == 0));

  // The gem record: any stored text gives a balance, and a damaged one is rebuilt as a balance of 0.
  std::vector<int> record = game::StoredArrays::LoadInts(store, game::gem_record::kKey);
  int balance = game::gem_record::load(store);
  if (!game::gem_record::hasBalance(record)) FUZZ_CHECK(balance == 0);
  FUZZ_CHECK(game::gem_record::hasBalance(game::StoredArrays::LoadInts(store, game::gem_record::kKey)));
  // Balances the record can hold come back exactly, whatever the filler.
  unsigned seed = size ? data[0] : 0;
  auto uniform = [&seed](int lo, int hi) {
    return lo + static_cast<int>((seed = seed * 1103515245u + 12345u) % (hi - lo + 1u));
  };
  if (balance >= -306783378 && balance <= 306783378) {
    game::gem_record::save(store, balance, uniform);
    FUZZ_CHECK(game::gem_record::load(store) == balance);
  }
  if (size >= 4) {
    int any = std::bit_cast<int>(
        static_cast<std::uint32_t>(data[0] | data[1] << 8 | data[2] << 16 | std::uint32_t{data[3]} << 24));
    if (any >= -306783378 && any <= 306783378)
      FUZZ_CHECK(game::gem_record::unscramble(game::gem_record::scramble(any)) == any);
  }
  return 0;
}
