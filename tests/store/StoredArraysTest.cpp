// The stored-array codec: exact record texts, damaged and mismatched records, and the log lines.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "StoreTestSupport.h"
#include "platform/Engine.h"
#include "platform/store/MemoryStore.h"
#include "services/StoredArrays.h"
#include "support/TestContent.h"

namespace {

using store_test::LogCapture;

// Float equality calls -0 equal to 0 and a NaN unequal to itself, so the tests compare raw bits
// instead: 1.1f becomes 0x3F8CCCCD.
std::vector<std::uint32_t> bitsOf(const std::vector<float>& values) {
  std::vector<std::uint32_t> bits;
  for (float value : values) bits.push_back(std::bit_cast<std::uint32_t>(value));
  return bits;
}

struct IntRecord {
  std::vector<int> values;
  const char* text;
};
// One table serves both directions: values to text in the save test, text to values in the load
// test. It covers the empty array, a negative value and both ends of the int range.
const IntRecord kIntRecords[] = {
    {{}, "AQ=="},
    {{5}, "AQUAAAA="},
    {{1, -1}, "AQEAAAD/////"},
    {{INT_MIN, INT_MAX, 0}, "AQAAAID///9/AAAAAA=="},
};

struct FloatRecord {
  std::vector<float> values;
  const char* text;
};
// The last row holds values that are easily lost on the way: negative zero, infinity, and a NaN
// whose lowest payload bit is set.
const FloatRecord kFloatRecords[] = {
    {{}, "AA=="},
    {{1.1f, 7.7f}, "AM3MjD9mZvZA"},
    {{-0.0f, std::numeric_limits<float>::infinity(), std::bit_cast<float>(0x7FC00001u)}, "AAAAAIAAAIB/AQDAfw=="},
};

// The saves share key "k", so a record also has to replace the one before it, including when the
// loop turns from ints to floats. A successful save logs nothing.
TEST(StoredArrays, SavesTheExactRecordText) {
  LogCapture log;
  eng::MemoryStore store;
  for (const auto& record : kIntRecords) {
    ASSERT_TRUE(game::StoredArrays::SaveInts(store, "k", record.values));
    EXPECT_EQ(store.getText("k"), record.text);
  }
  for (const auto& record : kFloatRecords) {
    ASSERT_TRUE(game::StoredArrays::SaveFloats(store, "k", record.values));
    EXPECT_EQ(store.getText("k"), record.text);
  }
  EXPECT_TRUE(log.lines().empty());
}

// The texts are put in the store directly, without SaveInts or SaveFloats, so a mistake made alike
// in saving and loading can't cancel itself out.
TEST(StoredArrays, LoadsRecordTextsWithoutLogging) {
  LogCapture log;
  eng::MemoryStore store;
  for (const auto& record : kIntRecords) {
    store.setText("k", record.text);
    EXPECT_EQ(game::StoredArrays::LoadInts(store, "k"), record.values) << record.text;
  }
  for (const auto& record : kFloatRecords) {
    store.setText("k", record.text);
    // Bit patterns, so -0 and a NaN payload count too.
    EXPECT_EQ(bitsOf(game::StoredArrays::LoadFloats(store, "k")), bitsOf(record.values)) << record.text;
  }
  EXPECT_TRUE(log.lines().empty());
}

// A full round trip through the store, checked against fixed bit patterns: 9.9f has to come back
// as exactly 0x411E6666, not merely as something close.
TEST(StoredArrays, CollectionCodesKeepTheirBinary32Patterns) {
  eng::MemoryStore store;
  game::StoredArrays::SaveFloats(store, "cvbnm", {1.1f, 9.9f, 7.7f});
  EXPECT_EQ(bitsOf(game::StoredArrays::LoadFloats(store, "cvbnm")),
            (std::vector<std::uint32_t>{0x3F8CCCCDu, 0x411E6666u, 0x40F66666u}));
}

// A key that was never saved is a normal state, unlike a damaged record, so no error is logged.
// The last check shows that loading does not create the key.
TEST(StoredArrays, AbsentKeyIsEmptyAndSilent) {
  LogCapture log;
  eng::MemoryStore store;
  EXPECT_TRUE(game::StoredArrays::LoadInts(store, "wsxnko").empty());
  EXPECT_TRUE(game::StoredArrays::LoadFloats(store, "cvbnm").empty());
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(store.has("wsxnko"));
}

// The texts are valid records taken from the tables above, read with the wrong loader: {1.1f,
// 7.7f} as ints, then {1, -1} as floats.
TEST(StoredArrays, RecordOfTheOtherKindLogsTheKindAndLoadsEmpty) {
  LogCapture log;
  eng::MemoryStore store;

  store.setText("fghjk", "AM3MjD9mZvZA");
  EXPECT_TRUE(game::StoredArrays::LoadInts(store, "fghjk").empty());
  store.setText("wsxnk", "AQEAAAD/////");
  EXPECT_TRUE(game::StoredArrays::LoadFloats(store, "wsxnk").empty());
  // An empty array still carries its kind.
  store.setText("e", "AQ==");
  EXPECT_TRUE(game::StoredArrays::LoadFloats(store, "e").empty());

  // One line per mismatched load, in the order of the loads above; the message names the kind that
  // was asked for, not the kind that was found.
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.lines()[0].text, "fghjk is not a Int32 array");
  EXPECT_EQ(log.lines()[1].text, "wsxnk is not a Float array");
  EXPECT_EQ(log.lines()[2].text, "e is not a Float array");
  for (const auto& line : log.lines()) EXPECT_EQ(line.level, eng::log::Level::Error);
  EXPECT_EQ(store.getText("fghjk"), "AM3MjD9mZvZA");  // reading never rewrites
}

// Both loaders read the same text and must give the same message. Damage is therefore decided
// before kind: a six-byte record is reported as corrupt even by the loader whose kind it doesn't
// carry.
TEST(StoredArrays, DamagedRecordLogsCorruptAndLoadsEmpty) {
  struct Case {
    const char* why;
    const char* text;
  };
  // Compare with the valid records: "AQUAAAA" is the text of {5} without its final padding, and
  // "AQ==AQ==" is the empty int record written twice.
  const Case cases[] = {
      {"empty text", ""},
      {"six bytes", "AQUAAAAA"},
      {"six bytes, float tag", "AAUAAAAA"},
      {"two bytes", "AQU="},
      {"not Base64: bad character", "AQ*="},
      {"not Base64: length", "AQUAAAA"},
      {"not Base64: padding inside", "AQ==AQ=="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    eng::MemoryStore store;
    store.setText("tyuiop", c.text);
    // Created after setText and anew for every case, so the two lines counted below come from the
    // two loads.
    LogCapture log;
    EXPECT_TRUE(game::StoredArrays::LoadInts(store, "tyuiop").empty());
    EXPECT_TRUE(game::StoredArrays::LoadFloats(store, "tyuiop").empty());
    ASSERT_EQ(log.lines().size(), 2u);
    for (const auto& line : log.lines()) {
      EXPECT_EQ(line.text, "Corrupt preference file for tyuiop");
      EXPECT_EQ(line.level, eng::log::Level::Error);
    }
    EXPECT_EQ(store.getText("tyuiop"), c.text);  // left as it was until the next save
  }
}

// The key exists but holds an int instead of text. That is reported as damage, not treated like an
// absent key, which would stay silent.
TEST(StoredArrays, IntegerSlotUnderAnArrayKeyCountsAsDamaged) {
  eng::MemoryStore store;
  store.setInt("tyuiop", 12);
  LogCapture log;
  EXPECT_TRUE(game::StoredArrays::LoadInts(store, "tyuiop").empty());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, "Corrupt preference file for tyuiop");
}

// Goes from an int slot to a float record to an int record under one key. The final load would log
// a mismatch and come back empty if the float record were still there.
TEST(StoredArrays, SaveReplacesWhateverTheKeyHeld) {
  eng::MemoryStore store;
  store.setInt("k", 3);
  ASSERT_TRUE(game::StoredArrays::SaveFloats(store, "k", {9.9f}));
  ASSERT_TRUE(game::StoredArrays::SaveInts(store, "k", {4, 5}));
  EXPECT_EQ(game::StoredArrays::LoadInts(store, "k"), (std::vector<int>{4, 5}));
}

// A store that refuses every write, by result or by exception.
class RefusingStore final : public eng::KeyValueStore {
 public:
  // `throws` picks how a write fails: true raises an exception, false returns false.
  explicit RefusingStore(bool throws) : throws_(throws) {}
  // The reads behave like an empty store: the fallback, no text, no keys.
  int getInt(std::string_view, int fallback) const override { return fallback; }
  std::optional<std::string> getText(std::string_view) const override { return std::nullopt; }
  bool has(std::string_view) const override { return false; }
  bool setInt(std::string_view, int) override { return refuse(); }
  bool setText(std::string_view, std::string_view) override { return refuse(); }
  std::map<std::string, Value, std::less<>> all() const override { return {}; }

 private:
  bool refuse() {
    if (throws_) throw std::runtime_error("disk full");
    return false;
  }
  bool throws_;
};

// Both kinds of failure must reach the caller as a plain false. An exception that escaped from
// SaveInts or SaveFloats would fail the test.
TEST(StoredArrays, SaveReportsARefusedWrite) {
  for (bool throws : {false, true}) {
    RefusingStore store(throws);
    EXPECT_FALSE(game::StoredArrays::SaveInts(store, "k", {1}));
    EXPECT_FALSE(game::StoredArrays::SaveFloats(store, "k", {1.f}));
  }
}

// The overloads without a store argument find it through the current engine, so this test follows
// which engine is current as one is nested inside another.
TEST(StoredArrays, KeyOnlyOverloadsUseTheCurrentEnginesStore) {
  testing_support::TestContent content;
  eng::MemoryStore store;
  // The engine gets a pointer to `store`, which is declared first and so is destroyed after it.
  eng::Engine engine(content.path(), &store);
  EXPECT_TRUE(game::StoredArrays::SaveInts("wsxnko", {3, -1}));
  EXPECT_TRUE(game::StoredArrays::SaveFloats("cvbnm", {1.1f}));
  EXPECT_EQ(store.getText("wsxnko"), "AQMAAAD/////");
  EXPECT_EQ(game::StoredArrays::LoadInts("wsxnko"), (std::vector<int>{3, -1}));
  EXPECT_EQ(game::StoredArrays::LoadFloats("cvbnm"), (std::vector<float>{1.1f}));
  {
    // While `inner` lives it is the current engine, so the record saved through the outer one
    // can't be seen.
    eng::Engine inner(content.path());  // a store of its own
    EXPECT_TRUE(game::StoredArrays::LoadInts("wsxnko").empty());
  }
  // With `inner` gone the outer engine is current again and its record is untouched.
  EXPECT_EQ(game::StoredArrays::LoadInts("wsxnko"), (std::vector<int>{3, -1}));
}

// The store belongs to its engine: once an engine and its store are gone, the next engine never
// reaches them, and two engines in one process keep apart.
TEST(KeyValueStore, EachEngineHasItsOwnStore) {
  testing_support::TestContent content;
  {
    eng::MemoryStore gone;
    eng::Engine first(content.path(), &gone);
    // Written to a store that is destroyed at the end of this block; the same key must be absent
    // from the next engine.
    eng::store().setInt("k", 1);
  }
  eng::Engine outer(content.path());
  EXPECT_FALSE(eng::store().has("k"));
  eng::store().setInt("k", 2);
  EXPECT_EQ(&eng::store(), &outer.store());
  // An engine built without a store makes a MemoryStore for itself.
  EXPECT_NE(dynamic_cast<eng::MemoryStore*>(&outer.store()), nullptr);
  {
    eng::MemoryStore given;
    eng::Engine inner(content.path(), &given);
    EXPECT_EQ(&eng::store(), &given);
    // The outer engine has "k" set to 2 at this point, so finding it here would mean the two
    // stores are shared.
    EXPECT_FALSE(eng::store().has("k"));
  }
  // The outer value survives the nested engine and is reached again through eng::store().
  EXPECT_EQ(eng::store().getInt("k"), 2);
}

}  // namespace
