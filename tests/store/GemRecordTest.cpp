// The scrambled gem balance record: round trips, the stored layout, wrapping and short records.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>

#include "StoreTestSupport.h"
#include "platform/store/MemoryStore.h"
#include "services/GemRecord.h"
#include "services/StoredArrays.h"

namespace {

// Draws from a seeded generator and records every range it was asked for.
struct SeededUniform {
  // The fixed seed makes each run repeatable. The numbers drawn through the distribution may still
  // differ between standard libraries, so the tests check ranges and not exact filler.
  std::mt19937 engine{20240611u};
  std::vector<std::pair<int, int>> ranges;
  // The returned function points back to this object, which therefore has to outlive it. Copies of
  // the function share the one engine and the one list of ranges.
  game::gem_record::UniformInt callback() {
    return [this](int lo, int hi) {
      ranges.emplace_back(lo, hi);
      return std::uniform_int_distribution<int>(lo, hi)(engine);
    };
  }
};

TEST(GemRecord, BalancesRoundTripThroughARecord) {
  // The last two are the ends of the exact range: 306783378 * 7 - 3 = 2147483643 and -306783377 *
  // 7 - 3 = -2147483642 both fit in an `int`, and one step further out does not.
  const int balances[] = {40, 0, 1, 37, -25, 999999, 123456789, 306783378, -306783377};
  SeededUniform uniform;
  for (int balance : balances) {
    SCOPED_TRACE(balance);
    uniform.ranges.clear();
    std::vector<int> record = game::gem_record::encodeBalance(balance, uniform.callback());
    ASSERT_EQ(record.size(), 10u);
    EXPECT_EQ(game::gem_record::decodeBalance(record), balance);
    // Calculated in 64 bits, so the expected value cannot wrap itself and hide a wrap in the code
    // under test.
    EXPECT_EQ(record[6], static_cast<std::int64_t>(balance) * 7 - 3);
    // Ten draws for ten elements, although element 6 ends up holding the balance and not filler.
    ASSERT_EQ(uniform.ranges.size(), 10u);
    for (const auto& range : uniform.ranges) EXPECT_EQ(range, (std::pair<int, int>{1000, 999999}));
    for (size_t i = 0; i < record.size(); ++i) {
      // The balance element may lie outside the filler range: a balance of 0 is stored as -3.
      if (i == 6) continue;
      EXPECT_GE(record[i], 1000);
      EXPECT_LE(record[i], 999999);
    }
  }
}

TEST(GemRecord, FillerIsFreshOnEveryWrite) {
  SeededUniform uniform;
  auto first = game::gem_record::encodeBalance(40, uniform.callback());
  // Uses the same generator, which carries on where the first record stopped. A new
  // `SeededUniform` would start over and give the same filler.
  auto second = game::gem_record::encodeBalance(40, uniform.callback());
  EXPECT_NE(first, second);
  EXPECT_EQ(first[6], second[6]);
}

// Records already on players' devices depend on the index and both constants never changing.
TEST(GemRecord, StoredLayoutIsPinned) {
  eng::MemoryStore store;
  // Constant filler takes chance out of the record, so its text can be compared whole. Element 6
  // is 40 * 7 - 3 = 277.
  game::gem_record::save(store, 40, [](int, int) { return 5000; });
  EXPECT_EQ(store.getText("tyuiop"), "AYgTAACIEwAAiBMAAIgTAACIEwAAiBMAABUBAACIEwAAiBMAAIgTAAA=");
  // Sets the literal again so that `load` is tested against the pinned text itself, not against
  // whatever `save` produced.
  store.setText("tyuiop", "AYgTAACIEwAAiBMAAIgTAACIEwAAiBMAABUBAACIEwAAiBMAAIgTAAA=");
  EXPECT_EQ(game::gem_record::load(store), 40);
}

TEST(GemRecord, ScrambleWrapsInsteadOfOverflowing) {
  struct Case {
    int balance;
    int stored;
  };
  // The expected values use unsigned arithmetic, which wraps by definition, while signed overflow
  // is undefined. For the first row, 2147483650 - 4294967296 = -2147483646.
  const Case cases[] = {
      {306783379, -2147483646},  // 2147483650 wraps
      {INT_MAX, static_cast<int>(0x7FFFFFFFu * 7u - 3u)},
      {INT_MIN, static_cast<int>(0x80000000u * 7u - 3u)},
      {-306783378, INT_MAX},  // -2147483646 - 3 wraps up
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.balance);
    EXPECT_EQ(game::gem_record::scramble(c.balance), c.stored);
  }
  // The offset is added back with the same wrap, so a wrapped subtraction still reads back.
  EXPECT_EQ(game::gem_record::unscramble(INT_MAX), -306783378);
  // -2147483645 / 7 is about -306783377.9 and is cut to -306783377. No wrap takes part here, only
  // the rounding toward zero.
  EXPECT_EQ(game::gem_record::unscramble(INT_MIN), (INT_MIN + 3) / 7);
  // Outside the exact range the balance does not survive.
  EXPECT_NE(game::gem_record::unscramble(game::gem_record::scramble(306783379)), 306783379);
}

TEST(GemRecord, UnscrambleTruncatesTowardZero) {
  EXPECT_EQ(game::gem_record::unscramble(0), 0);  // a record of zeros is a balance of 0
  EXPECT_EQ(game::gem_record::unscramble(3), 0);  // 6 / 7
  // The first value that reaches a whole 7: (4 + 3) / 7 = 1. On the negative side that is -10, as
  // (-10 + 3) / 7 = -1.
  EXPECT_EQ(game::gem_record::unscramble(4), 1);
  EXPECT_EQ(game::gem_record::unscramble(-9), 0);  // -6 / 7
  EXPECT_EQ(game::gem_record::unscramble(-10), -1);
}

TEST(GemRecord, RecordWithoutABalanceElementReadsAsNeverWritten) {
  for (size_t length = 0; length <= 10; ++length) {
    // Each element is 277, the stored form of 40, so a record reads as 40 as soon as it has an
    // element 6, which takes a length of 7.
    std::vector<int> record(length, 277);
    EXPECT_EQ(game::gem_record::hasBalance(record), length >= 7) << length;
    EXPECT_EQ(game::gem_record::decodeBalance(record), length >= 7 ? 40 : 0) << length;
  }
}

TEST(GemRecord, FirstLoadLeavesTenZerosBehind) {
  store_test::LogCapture log;
  eng::MemoryStore store;
  EXPECT_EQ(game::gem_record::load(store), 0);
  EXPECT_EQ(game::StoredArrays::LoadInts(store, "tyuiop"), std::vector<int>(10, 0));
  EXPECT_EQ(store.getText("tyuiop"), "AQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
  // A record that was never written is not damage, so the first launch must not log an error.
  EXPECT_TRUE(log.lines().empty());
}

TEST(GemRecord, ShortOrDamagedRecordIsReplacedByZeros) {
  const char* texts[] = {
      "AQEAAAACAAAAAwAAAA==",  // integers [1, 2, 3]: no element 6
      "AM3MjD9mZvZA",          // a float record
      "not base64!",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    eng::MemoryStore store;
    store.setText("tyuiop", text);
    store_test::LogCapture log;
    EXPECT_EQ(game::gem_record::load(store), 0);
    // `load` does more than return 0: it also writes ten zeros over the bad text, so the next read
    // finds a sound record.
    EXPECT_EQ(game::StoredArrays::LoadInts(store, "tyuiop"), std::vector<int>(10, 0));
  }
}

TEST(GemRecord, SaveThenLoad) {
  SeededUniform uniform;
  eng::MemoryStore store;
  // One store for all balances, so each save has to replace the record before it. The -5 is stored
  // as -38 and covers the negative side.
  for (int balance : {40, 0, 37, 12, -5}) {
    game::gem_record::save(store, balance, uniform.callback());
    EXPECT_EQ(game::gem_record::load(store), balance);
    EXPECT_EQ(game::StoredArrays::LoadInts(store, "tyuiop").size(), 10u);
  }
}

}  // namespace
