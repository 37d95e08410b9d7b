// Scrambling, unscrambling and storing the gem balance record.
#include "services/GemRecord.h"

#include <cstdint>

#include "services/StoredArrays.h"

namespace game::gem_record {

static_assert(kOffset >= 0 && kOffset < kMultiplier, "a stored 0 must read back as a balance of 0");
static_assert(kBalanceIndex >= 0 && kBalanceIndex < kLength);

// Unsigned arithmetic wraps by definition; the conversion back to int is modular in C++20.
int scramble(int balance) {
  // A balance of 10 is stored as 10 * 7 - 3 = 67, and 0 as -3.
  return static_cast<int>(static_cast<std::uint32_t>(balance) * static_cast<std::uint32_t>(kMultiplier) -
                          static_cast<std::uint32_t>(kOffset));
}

int unscramble(int stored) {
  // Converted to signed before the division so that negative balances survive: -1 is stored as
  // -10, becomes -7 here and divides to -1. An unsigned division would give a large positive
  // number.
  int shifted = static_cast<int>(static_cast<std::uint32_t>(stored) + static_cast<std::uint32_t>(kOffset));
  return shifted / kMultiplier;
}

bool hasBalance(const std::vector<int>& record) { return record.size() > static_cast<size_t>(kBalanceIndex); }

int decodeBalance(const std::vector<int>& record) { return hasBalance(record) ? unscramble(record[kBalanceIndex]) : 0; }

std::vector<int> encodeBalance(int balance, const UniformInt& uniform) {
  std::vector<int> record(kLength);
  // Filler is drawn for the balance element too, so `uniform` is called kLength times; the balance
  // must be written after the loop or it would be lost.
  for (int& element : record) element = uniform(kFillerMin, kFillerMax);
  record[kBalanceIndex] = scramble(balance);
  return record;
}

int load(eng::KeyValueStore& store) {
  std::vector<int> record = StoredArrays::LoadInts(store, kKey);
  // Only the length is checked, so a record long enough to reach kBalanceIndex is decoded whatever
  // its other elements hold.
  if (!hasBalance(record)) {
    StoredArrays::SaveInts(store, kKey, std::vector<int>(kLength, 0));
    // Read back from the store rather than assumed; should the record still be too short,
    // decodeBalance() returns 0.
    record = StoredArrays::LoadInts(store, kKey);
  }
  return decodeBalance(record);
}

void save(eng::KeyValueStore& store, int balance, const UniformInt& uniform) {
  StoredArrays::SaveInts(store, kKey, encodeBalance(balance, uniform));
}

}  // namespace game::gem_record
