// The gem balance record "tyuiop": ten integers, one of which holds the balance scrambled, the rest
// random filler, so the balance is not a plain number in the store.
#pragma once
#include <functional>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace game::gem_record {

// These settings are fixed forever: balances stored by earlier launches are read back with them.
inline constexpr const char* kKey = "tyuiop";
inline constexpr int kLength = 10;
inline constexpr int kBalanceIndex = 6;
// stored = balance * kMultiplier - kOffset; kOffset < kMultiplier, so a stored 0 reads as 0.
inline constexpr int kMultiplier = 7;
inline constexpr int kOffset = 3;
inline constexpr int kFillerMin = 1000;
inline constexpr int kFillerMax = 999999;

// Returns a uniformly drawn integer in [lo, hi].
using UniformInt = std::function<int(int lo, int hi)>;

// The scramble works on 32-bit two's complement values and wraps rather than overflowing, as the
// stored records always have. Balances in [-306783378, 306783378] (balance * 7 fits in 32 bits)
// come back exactly; larger ones wrap and do not.
int scramble(int balance);
// Adds the offset back (wrapping) and divides by the multiplier, truncating toward zero.
int unscramble(int stored);

// True when the record has a balance element. A shorter record (empty, or changed outside the game)
// counts as never written.
bool hasBalance(const std::vector<int>& record);
// The balance of a record; 0 for a record without a balance element.
int decodeBalance(const std::vector<int>& record);
// A fresh record: every element drawn from [kFillerMin, kFillerMax], then the balance element set.
std::vector<int> encodeBalance(int balance, const UniformInt& uniform);

// Reads the balance from the store; a record never written (or unreadable) is first replaced by a
// record of ten zeros, the record of a balance of 0.
int load(eng::KeyValueStore& store);
// Stores `balance` as a new record, filler included; no check of the value.
void save(eng::KeyValueStore& store, int balance, const UniformInt& uniform);

}  // namespace game::gem_record
