// The slot store (the browser's durable store): persistence, document shape, damaged documents, refused storage.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "StoreTestSupport.h"
#include "platform/store/FileStore.h"
#include "platform/store/SlotStore.h"

namespace {

using store_test::LogCapture;

// Slots kept in a map that outlives the stores made over it, with refusals switched on at will.
struct SlotBank {
  // Slot name to slot text. The transparent comparator lets `find` take a `string_view` without
  // building a string.
  std::map<std::string, std::string, std::less<>> texts;
  bool readsFail = false;
  bool writesFail = false;
  // Counts attempts, refused ones included, so a test can tell "tried and failed" from "did not
  // try".
  int writes = 0;
};

// The store owns its slots through a `unique_ptr` and destroys them with itself. The texts
// therefore live in the bank, which must outlive the stores made over it.
class BankSlots final : public eng::TextSlots {
 public:
  explicit BankSlots(SlotBank& bank) : bank_(bank) {}
  Read read(std::string_view name, std::string& text, std::string& failure) override {
    // Tested before the lookup, so a failing storage is not mistaken for an empty one. After
    // `Absent` the store may start afresh; after `Failed` it must not write over what it could not
    // see.
    if (bank_.readsFail) {
      failure = "SecurityError: storage is disabled";
      return Read::Failed;
    }
    auto it = bank_.texts.find(name);
    if (it == bank_.texts.end()) return Read::Absent;
    text = it->second;
    return Read::Ok;
  }
  bool write(std::string_view name, std::string_view text, std::string& failure) override {
    // Raised before the refusal is decided, which is what makes refused writes count.
    ++bank_.writes;
    if (bank_.writesFail) {
      failure = "QuotaExceededError: storage is full";
      return false;
    }
    bank_.texts.insert_or_assign(std::string(name), std::string(text));
    return true;
  }

 private:
  SlotBank& bank_;
};

// Each call makes a new store that loads from the bank, much as a reload of the page would.
// Several stores can be open over one bank, but each sees only what had been written when it was
// opened.
std::unique_ptr<eng::SlotStore> openStore(SlotBank& bank) {
  return std::make_unique<eng::SlotStore>(std::make_unique<BankSlots>(bank));
}

int errorCount(const LogCapture& log) {
  int n = 0;
  // The comparison adds 1 for each error line and 0 for the others.
  for (const auto& line : log.lines()) n += line.level == eng::log::Level::Error;
  return n;
}

std::set<std::string> damagedSlots(const SlotBank& bank) {
  std::set<std::string> names;
  // `rfind` with position 0 can match only at the start of the name, so this is a prefix test.
  for (const auto& [name, text] : bank.texts)
    if (name.rfind("store.damaged-", 0) == 0) names.insert(name);
  return names;
}

TEST(SlotStore, ValuesAndTheirKindsOutliveTheStore) {
  SlotBank bank;
  {
    // The block destroys the store before the second one opens. No `commit` is called, so the
    // values must have reached the bank by then.
    auto store = openStore(bank);
    ASSERT_TRUE(store->setInt("music", 2));
    ASSERT_TRUE(store->setInt("lowest", INT_MIN));
    ASSERT_TRUE(store->setInt("highest", INT_MAX));
    ASSERT_TRUE(store->setText("tyuiop", "AQ=="));
    ASSERT_TRUE(store->setText("name", "Zoë ✓"));
    ASSERT_TRUE(store->setText("music", "loud"));  // a write replaces the slot, kind included
  }
  auto store = openStore(bank);
  EXPECT_TRUE(store->canPersist());
  EXPECT_EQ(store->getInt("music", -1), -1);
  EXPECT_EQ(store->getText("music"), "loud");
  EXPECT_EQ(store->getInt("lowest"), INT_MIN);
  EXPECT_EQ(store->getInt("highest"), INT_MAX);
  EXPECT_EQ(store->getText("tyuiop"), "AQ==");
  EXPECT_EQ(store->getText("name"), "Zoë ✓");
  EXPECT_EQ(store->getText("highest"), std::nullopt);
  EXPECT_FALSE(store->has("never"));
  // Six writes but five slots, because "music" was written twice.
  EXPECT_EQ(store->all().size(), 5u);
}

TEST(SlotStore, DocumentHasTheFileStoreShapeBothWays) {
  SlotBank bank;
  {
    auto store = openStore(bank);
    ASSERT_TRUE(store->setInt("music", 1));
    ASSERT_TRUE(store->setText("tyuiop", "AQ"));
  }
  // The whole store is one document in the slot "store". Comparing it parsed leaves spacing and
  // key order free.
  auto doc = nlohmann::json::parse(bank.texts.at("store"));
  EXPECT_EQ(doc, nlohmann::json::parse(R"({"format": 1, "values": {"music": 1, "tyuiop": "AQ"}})"));

  // A document the file store wrote loads unchanged, so progress can move between the two.
  store_test::ScratchDir dir;
  {
    // The block ends the file store, so its file is complete before the text is read below.
    eng::FileStore file(dir.path());
    ASSERT_TRUE(file.setInt("best", 4120));
    ASSERT_TRUE(file.setText("gems", "Zm9v"));
  }
  SlotBank copied;
  copied.texts["store"] = store_test::readFile(dir.path() / eng::FileStore::kFileName);
  auto store = openStore(copied);
  EXPECT_EQ(store->getInt("best"), 4120);
  EXPECT_EQ(store->getText("gems"), "Zm9v");
}

struct DamagedCase {
  const char* name;
  const char* text;
};

void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

// Needs no state of its own. The class exists to give the damaged documents their own parameter
// type.
class SlotStoreDamaged : public ::testing::TestWithParam<DamagedCase> {};

// The slot counterpart of the damaged file test: the old text moves to a slot of its own, the
// store starts empty, and saving still works.
TEST_P(SlotStoreDamaged, IsSetAsideAndTheStoreStartsEmpty) {
  SlotBank bank;
  bank.texts["store"] = GetParam().text;
  LogCapture log;
  auto store = openStore(bank);

  EXPECT_TRUE(store->all().empty());
  EXPECT_TRUE(store->canPersist());
  auto damaged = damagedSlots(bank);
  ASSERT_EQ(damaged.size(), 1u);
  EXPECT_EQ(bank.texts.at(*damaged.begin()), GetParam().text);
  // An `ASSERT`, because the next line takes `back()` of the log, which needs at least one line.
  ASSERT_EQ(errorCount(log), 1);
  EXPECT_NE(log.lines().back().text.find(*damaged.begin()), std::string::npos) << log.lines().back().text;

  // The game carries on, and its next value replaces the damaged document.
  ASSERT_TRUE(store->setInt("music", 1));
  // Writes the pending value now. The store opened on the next line reads the bank while this one
  // is still alive.
  store->commit();
  EXPECT_EQ(openStore(bank)->getInt("music"), 1);
}

// The four cases from Fraction to Boolean are sound documents whose single value has the wrong
// kind or range. Dropping that value leaves the store empty, and the original is set aside all the
// same, so they pass the same checks.
INSTANTIATE_TEST_SUITE_P(
    Documents, SlotStoreDamaged,
    ::testing::Values(DamagedCase{"NotJson", "{\"format\": 1, \"values\": {"}, DamagedCase{"Empty", ""},
                      DamagedCase{"NotAnObject", "[1, 2]"}, DamagedCase{"NoValues", R"({"format": 1})"},
                      DamagedCase{"UnknownFormat", R"({"format": 2, "values": {}})"},
                      DamagedCase{"ValuesNotAnObject", R"({"format": 1, "values": [1]})"},
                      DamagedCase{"Fraction", R"({"format": 1, "values": {"a": 1.5}})"},
                      DamagedCase{"BeyondInt", R"({"format": 1, "values": {"a": 2147483648}})"},
                      DamagedCase{"BelowInt", R"({"format": 1, "values": {"a": -2147483649}})"},
                      DamagedCase{"Boolean", R"({"format": 1, "values": {"a": true}})"},
                      DamagedCase{"DeepFormat",
                                  R"({"format": [[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]], "values": {}})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SlotStore, ADamagedValueCostsOnlyItselfAndTheOriginalGoesToItsOwnSlot) {
  SlotBank bank;
  const std::string original = R"({"format": 1, "values": {"music": true, "BestScore": 90}})";
  bank.texts["store"] = original;
  LogCapture log;
  auto store = openStore(bank);
  // The flag is dropped instead of being read as 1, while the score beside it survives.
  EXPECT_FALSE(store->has("music"));
  EXPECT_EQ(store->getInt("BestScore"), 90);
  auto damaged = damagedSlots(bank);
  ASSERT_EQ(damaged.size(), 1u);
  EXPECT_EQ(bank.texts.at(*damaged.begin()), original);
  ASSERT_EQ(errorCount(log), 1);
  EXPECT_NE(log.lines().back().text.find("\"music\""), std::string::npos) << log.lines().back().text;
  // The slot holds the kept values again, and the copy is no key of the store.
  auto reopened = openStore(bank);
  // The first store is still alive and nothing was committed, so opening it was enough to write
  // the kept value back. A second copy in the next check would mean that the damage was still in
  // the slot.
  EXPECT_EQ(reopened->all().size(), 1u);
  EXPECT_EQ(damagedSlots(bank).size(), 1u);
}

TEST(SlotStore, ASecondDamagedDocumentKeepsTheFirst) {
  SlotBank bank;
  bank.texts["store"] = "first";
  // The returned store is dropped at once: opening it is all that is needed to set the document
  // aside.
  openStore(bank);
  bank.texts["store"] = "second";
  openStore(bank);

  // Collects the texts and not the slot names, which the test cannot foresee. Both stores usually
  // open within the same second, so a name built from the time alone would lose "first".
  std::set<std::string> kept;
  for (const auto& name : damagedSlots(bank)) kept.insert(bank.texts.at(name));
  EXPECT_EQ(kept, (std::set<std::string>{"first", "second"}));
}

TEST(SlotStore, UnreadableStorageKeepsProgressInMemoryOnly) {
  SlotBank bank;
  bank.texts["store"] = R"({"format": 1, "values": {"best": 9}})";
  // The bank does hold progress, but the store cannot read it. This must not be treated like an
  // empty bank.
  bank.readsFail = true;
  LogCapture log;
  auto store = openStore(bank);

  EXPECT_FALSE(store->canPersist());
  ASSERT_EQ(errorCount(log), 1);
  EXPECT_NE(log.lines().back().text.find("memory"), std::string::npos) << log.lines().back().text;

  // False says that the value will not be saved, yet the next line shows that it is kept for this
  // session.
  EXPECT_FALSE(store->setInt("best", 12));
  EXPECT_EQ(store->getInt("best"), 12);
  EXPECT_EQ(bank.writes, 0);  // nothing is written over progress the store could not see
  // The set that could not be saved adds no line: the loss was already reported when the store was
  // opened.
  EXPECT_EQ(errorCount(log), 1);
}

TEST(SlotStore, FullStorageKeepsValuesInMemoryAndRecovers) {
  SlotBank bank;
  auto store = openStore(bank);
  ASSERT_TRUE(store->setInt("best", 3));
  // Puts 3 into the bank before the refusals start, as the value that a reopened store must still
  // find later.
  store->commit();
  LogCapture log;

  bank.writesFail = true;
  // The setter returns true although the storage refuses, since it only takes the value into
  // memory. The refusal shows up in `flush()`, which returns false.
  EXPECT_TRUE(store->setInt("best", 7));
  EXPECT_TRUE(store->setText("gems", "AQ"));
  EXPECT_FALSE(store->flush());
  EXPECT_EQ(store->getInt("best"), 7);
  EXPECT_EQ(store->getText("gems"), "AQ");
  EXPECT_EQ(errorCount(log), 1);  // one line for a run of refused writes
  // A refused write leaves the old document whole, so another store still reads 3 and not 7.
  EXPECT_EQ(openStore(bank)->getInt("best"), 3);
  // Every commit tries again, with nothing new set in between.
  int writes = bank.writes;
  store->commit();
  EXPECT_EQ(bank.writes, writes + 1);
  EXPECT_EQ(errorCount(log), 1);

  bank.writesFail = false;
  // Saves both waiting values without setting them again, so they were still marked as unsaved
  // after the refusals.
  store->commit();
  auto reopened = openStore(bank);
  EXPECT_EQ(reopened->getInt("best"), 7);
  EXPECT_EQ(reopened->getText("gems"), "AQ");
  store->commit();
  // Of the two attempts since the count was taken, one was refused and one went through. The
  // commit just above had nothing to save and adds none.
  EXPECT_EQ(bank.writes, writes + 2) << "nothing changed, nothing written";

  // The successful write ended the first run of refusals, so this one counts as new.
  bank.writesFail = true;
  EXPECT_TRUE(store->setInt("best", 8));
  EXPECT_FALSE(store->flush());
  EXPECT_EQ(errorCount(log), 2);  // a new run of refusals is reported again
}

TEST(SlotStore, RefusesTextThatIsNotUtf8) {
  SlotBank bank;
  auto store = openStore(bank);
  LogCapture log;
  // Key and value are both checked: first a key with a byte that UTF-8 does not use, then a text
  // that stops in the middle of a two-byte character.
  EXPECT_FALSE(store->setInt("bad\xff", 1));
  EXPECT_FALSE(store->setText("name", "bad\xc3"));
  EXPECT_FALSE(store->has("bad\xff"));
  EXPECT_FALSE(store->has("name"));
  // Each refusal is logged by itself, unlike refused writes, which share one line per run.
  EXPECT_EQ(errorCount(log), 2);
  EXPECT_EQ(bank.writes, 0);
}

}  // namespace
