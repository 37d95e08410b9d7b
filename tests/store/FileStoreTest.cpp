// The file store: the store contract (shared with the memory store), persistence, damaged files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

#include "StoreTestSupport.h"
#include "platform/store/FileStore.h"
#include "platform/store/MemoryStore.h"
#include "services/GemRecord.h"
#include "services/StoredArrays.h"

namespace {

namespace fs = std::filesystem;
using store_test::filesStartingWith;
using store_test::LogCapture;
using store_test::readFile;
using store_test::ScratchDir;
using store_test::writeFile;

// ---- The contract every store keeps ------------------------------------------------------------

struct StoreKind {
  // Appended to each test's name by the suite below, so it must be unique among the kinds and hold
  // only letters, digits or underscores.
  const char* name;
  // Gets the scratch folder of the running test. The file store keeps its data there; the memory
  // store ignores the argument.
  std::function<std::unique_ptr<eng::KeyValueStore>(const fs::path&)> make;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// `StoreKind`. Without it a failing case would print the parameter as raw bytes.
void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

// Runs each contract test once per `StoreKind`. The tests see only the `KeyValueStore` interface,
// so whatever they check has to hold for both stores.
class StoreContract : public ::testing::TestWithParam<StoreKind> {
 protected:
  // Declared before `store` on purpose: members are built in this order and destroyed in reverse,
  // so the folder exists before the store opens it and outlives the store.
  ScratchDir dir;
  std::unique_ptr<eng::KeyValueStore> store = GetParam().make(dir.path());
};

// Follows one key through absent, integer and text. Reading a slot as the other kind behaves as if
// the slot were absent: the caller's fallback comes back for an integer, `nullopt` for a text.
TEST_P(StoreContract, SlotsKeepTheirKind) {
  EXPECT_FALSE(store->has("music"));
  EXPECT_EQ(store->getInt("music"), 0);
  EXPECT_EQ(store->getInt("music", 7), 7);
  EXPECT_EQ(store->getText("music"), std::nullopt);

  ASSERT_TRUE(store->setInt("music", 2));
  ASSERT_TRUE(store->setText("tyuiop", "AQ=="));
  EXPECT_TRUE(store->has("music"));
  EXPECT_EQ(store->getInt("music"), 2);
  EXPECT_EQ(store->getText("music"), std::nullopt);  // an integer is not a text
  EXPECT_EQ(store->getText("tyuiop"), "AQ==");
  EXPECT_EQ(store->getInt("tyuiop", -4), -4);  // a text is not an integer

  // The text looks like a number, which proves that the kind comes from the setter used and not
  // from the contents.
  ASSERT_TRUE(store->setText("music", "5"));  // a write replaces the slot, kind included
  EXPECT_EQ(store->getInt("music", -1), -1);
  EXPECT_EQ(store->getText("music"), "5");
}

TEST_P(StoreContract, KeysAreExactAndAllIsOrdered) {
  // Keys that differ only in case are separate slots. They are written out of order, so the
  // comparison with `all()` does not lean on insertion order.
  ASSERT_TRUE(store->setInt("isScore", 2));
  ASSERT_TRUE(store->setInt("isscore", 1));
  ASSERT_TRUE(store->setText("BestScore", ""));
  EXPECT_EQ(store->getInt("isScore"), 2);
  EXPECT_EQ(store->getInt("isscore"), 1);
  EXPECT_FALSE(store->has("ISSCORE"));
  using Value = eng::KeyValueStore::Value;
  // The comparator is part of the map's type, so it has to match that of `all()` for the two to
  // compare. The order is by byte: 'B' comes before 'i', and 'S' before 's', which puts "isScore"
  // ahead of "isscore".
  std::map<std::string, Value, std::less<>> expected{
      {"BestScore", Value(std::string())}, {"isScore", Value(2)}, {"isscore", Value(1)}};
  EXPECT_EQ(store->all(), expected);
}

// A new store kind joins the contract by adding one `StoreKind` here. The last lambda turns its
// name into the test suffix, as in `Stores/StoreContract.SlotsKeepTheirKind/File`.
INSTANTIATE_TEST_SUITE_P(
    Stores, StoreContract,
    ::testing::Values(StoreKind{"Memory", [](const fs::path&) { return std::make_unique<eng::MemoryStore>(); }},
                      StoreKind{"File", [](const fs::path& d) { return std::make_unique<eng::FileStore>(d); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Persistence --------------------------------------------------------------------------------

TEST(FileStore, ValuesSurviveANewInstance) {
  ScratchDir dir;
  // Neither of the two levels exists yet, so the store has to create the whole chain of folders
  // and not just the last one.
  const fs::path data = dir.path() / "nested" / "brivolt";  // made on first use
  {
    // The block ends this store before the file is looked at. Nothing calls `flush()`, so the
    // values must be on disk by the time the destructor is done.
    eng::FileStore store(data);
    ASSERT_TRUE(store.canPersist());
    ASSERT_TRUE(store.setInt("BestScore", 150));
    ASSERT_TRUE(store.setInt("min", INT_MIN));
    ASSERT_TRUE(store.setInt("max", INT_MAX));
    // A text of digits must come back as a text. If the file did not keep the kinds apart, this
    // would reload as the integer 12.
    ASSERT_TRUE(store.setText("number-like", "12"));
    ASSERT_TRUE(store.setText("empty", ""));
    // Quotes, a line break, a backslash and a two-byte UTF-8 character: the first three need
    // escaping in JSON, the last must pass through with its bytes unchanged.
    ASSERT_TRUE(store.setText("quoted", "a \"b\"\n\\ \xC3\xA9"));
    ASSERT_TRUE(store.setInt("gem", 1));
    ASSERT_TRUE(store.setInt("gem", 7));  // the last write wins
  }
  EXPECT_TRUE(fs::is_regular_file(data / "store.json"));
  // Captures from here on, so the check for an empty log covers the reopening alone.
  LogCapture log;
  eng::FileStore reopened(data);
  using Value = eng::KeyValueStore::Value;
  std::map<std::string, Value, std::less<>> expected{
      {"BestScore", Value(150)},
      {"empty", Value(std::string())},
      {"gem", Value(7)},
      {"max", Value(INT_MAX)},
      {"min", Value(INT_MIN)},
      {"number-like", Value(std::string("12"))},
      {"quoted", Value(std::string("a \"b\"\n\\ \xC3\xA9"))},
  };
  EXPECT_EQ(reopened.all(), expected);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(filesStartingWith(data, "store.json.").empty());  // no temp files left behind
}

TEST(FileStore, RefusesTextThatIsNotUtf8AndKeepsWorking) {
  ScratchDir dir;
  LogCapture log;
  eng::FileStore store(dir.path());
  // The byte 0xFF occurs nowhere in valid UTF-8. The next line tries a key instead of a value:
  // 0xC3 opens a two-byte character that never gets its second byte.
  EXPECT_FALSE(store.setText("k", "\xFF\xFE"));
  EXPECT_FALSE(store.setInt("\xC3", 1));
  // A refused value is not kept in memory either. That differs from a store without a usable
  // folder, where the setter also returns false but the value stays readable.
  EXPECT_FALSE(store.has("k"));
  EXPECT_TRUE(store.setInt("music", 1));
  // The next line opens a second store while this one is still alive, so the value has to be
  // forced to disk first.
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(eng::FileStore(dir.path()).getInt("music"), 1);
}

TEST(FileStore, UnusableFolderKeepsValuesInMemoryOnly) {
  ScratchDir dir;
  writeFile(dir.path() / "plain-file", "x");
  LogCapture log;
  // A path below a regular file cannot be created by any user, root included, so the test does not
  // depend on the permissions it runs with.
  eng::FileStore store(dir.path() / "plain-file" / "brivolt");  // cannot be a folder
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, eng::log::Level::Error);
  EXPECT_FALSE(store.canPersist());
  // False here means "not saved", not "not set": the next line still reads the value back, so the
  // game can go on for this session.
  EXPECT_FALSE(store.setInt("music", 1));
  EXPECT_EQ(store.getInt("music"), 1);
  EXPECT_EQ(readFile(dir.path() / "plain-file"), "x");
}

// ---- Damaged files ------------------------------------------------------------------------------

std::string nested(const std::string& open, const std::string& close, size_t depth) {
  // All openings come first, then as many closings, with nothing in between: `nested("[", "]", 3)`
  // gives `[[[]]]`.
  std::string s;
  for (size_t i = 0; i < depth; ++i) s += open;
  for (size_t i = 0; i < depth; ++i) s += close;
  return s;
}

// Each case goes through the same course: open over the damaged file, find the store empty but
// usable, find the original under a new name, then save and reopen. The damage must cost neither
// the old bytes nor the ability to save.
TEST(FileStore, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  const std::string valid = R"({"format": 1, "values": {"music": 1, "tyuiop": "AQ=="}})";
  struct Case {
    const char* why;
    std::string contents;
  };
  // A valid document of 5 MB: no store the game writes comes near it.
  const std::string huge = R"({"format": 1, "values": {"music": 1, "pad": ")" + std::string(5 << 20, 'x') + "\"}}";
  // The binary case passes its length explicitly, because its first byte is a zero and a plain
  // literal would end there. The two nested cases make a parser that recurses once per level run
  // out of stack.
  const Case cases[] = {
      {"not JSON", "this is not json"},
      {"empty file", ""},
      {"cut short", valid.substr(0, valid.size() / 2)},
      {"binary", std::string("\0\x01\xFF{", 4)},
      {"an array", "[1, 2]"},
      {"no values", R"({"format": 1})"},
      {"unknown format", R"({"format": 2, "values": {}})"},
      {"values not an object", R"({"format": 1, "values": [1]})"},
      {"format nested 100000 deep", R"({"format": )" + nested("[", "]", 100000) + R"(, "values": {}})"},
      {"values nested 100000 deep", R"({"format": 1, "values": {"music": )" + nested("{\"a\":", "}", 100000) + "}}"},
      {"larger than 4 MiB", huge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // A fresh folder for each case, so that the count of exactly one file set aside is not
    // disturbed by the case before.
    ScratchDir dir;
    writeFile(dir.path() / "store.json", c.contents);
    // Has to exist before the store, since the damage is found and reported in the constructor.
    LogCapture log;
    eng::FileStore store(dir.path());

    EXPECT_TRUE(store.all().empty());
    EXPECT_TRUE(store.canPersist());
    auto aside = filesStartingWith(dir.path(), "store.json.damaged-");
    // An `ASSERT`, not an `EXPECT`: the lines below index `aside[0]`, which would be out of bounds
    // on an empty list.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(dir.path() / aside[0]), c.contents);
    // The damaged file is moved away and nothing takes its place yet. A new `store.json` appears
    // only once a value has been saved.
    EXPECT_FALSE(fs::exists(dir.path() / "store.json"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, eng::log::Level::Error);
    // The message has to name the file set aside, as that is how someone reading the log can find
    // the old data.
    EXPECT_NE(log.lines()[0].text.find(aside[0]), std::string::npos) << log.lines()[0].text;

    ASSERT_TRUE(store.setInt("music", 2));
    ASSERT_TRUE(store.flush());
    // Saving the new document must leave the set-aside file alone, so its bytes are compared a
    // second time.
    EXPECT_EQ(readFile(dir.path() / aside[0]), c.contents);
    EXPECT_EQ(eng::FileStore(dir.path()).getInt("music"), 2);
  }
}

// A file that is not a regular file is never read (a FIFO would block the launch, /dev/zero fill
// memory): it is set aside as it is.
TEST(FileStore, OnlyARegularFileIsRead) {
  struct Case {
    const char* why;
    // Returns void because `ASSERT_EQ` inside a lambda expands to a plain `return`. A failure
    // there leaves only the lambda, not the test.
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ScratchDir dir;
    c.make(dir.path() / "store.json");
    LogCapture log;
    eng::FileStore store(dir.path());
    EXPECT_TRUE(store.all().empty());
    EXPECT_TRUE(store.canPersist());
    ASSERT_EQ(log.lines().size(), 1u);
    auto aside = filesStartingWith(dir.path(), "store.json.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(log.lines()[0].text.find(aside[0]), std::string::npos) << log.lines()[0].text;
    // `symlink_status` looks at the entry itself. A plain `fs::exists(path)` would follow a link
    // to its target and so answer for the target, not for the link.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "store.json")));
    ASSERT_TRUE(store.setInt("music", 2));
    ASSERT_TRUE(store.flush());
    // After the odd entry has been moved away, the name is free for a regular file, and saving
    // works as in a new folder.
    EXPECT_EQ(eng::FileStore(dir.path()).getInt("music"), 2);
  }
}

// A value of the wrong kind costs only itself: it is dropped with a line naming its key, the other
// values are kept, and the original file is copied aside before the store is written again.
TEST(FileStore, ADamagedValueIsDroppedAndTheRestKept) {
  struct Case {
    const char* why;
    const char* damaged;  // the value of "BestScore"
  };
  // The two range cases lie one step outside `int`: 2147483648 is `INT_MAX` + 1 and -2147483649 is
  // `INT_MIN` - 1. A reader that narrowed them silently would load a wrong score instead of
  // dropping it.
  const Case cases[] = {
      {"a flag", "true"},           {"a fraction", "12.5"},      {"a null", "null"},           {"an array", "[1]"},
      {"an object", R"({"a": 1})"}, {"too large", "2147483648"}, {"too small", "-2147483649"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ScratchDir dir;
    // The damaged value comes first in the document, so the three after it show that loading goes
    // on past the damage.
    const std::string original = std::string(R"({"format": 1, "values": {"BestScore": )") + c.damaged +
                                 R"(, "music": 2, "score": 40, "tyuiop": "AQ=="}})";
    writeFile(dir.path() / "store.json", original);
    LogCapture log;
    eng::FileStore store(dir.path());

    using Value = eng::KeyValueStore::Value;
    const std::map<std::string, Value, std::less<>> kept{
        {"music", Value(2)}, {"score", Value(40)}, {"tyuiop", Value(std::string("AQ=="))}};
    EXPECT_EQ(store.all(), kept);
    EXPECT_TRUE(store.canPersist());
    auto aside = filesStartingWith(dir.path(), "store.json.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    // The copy holds the document as it was, the damaged value included, byte for byte.
    EXPECT_EQ(readFile(dir.path() / aside[0]), original);
    // One line carries both facts checked below: the key that was dropped and the name of the
    // copy.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, eng::log::Level::Error);
    EXPECT_NE(log.lines()[0].text.find("\"BestScore\""), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find(aside[0]), std::string::npos) << log.lines()[0].text;

    // The file holds the kept values: the next launch finds no damage and sets nothing aside again.
    log.clear();
    // No setter and no `flush()` ran in between, and `store` is still alive, so it was the
    // constructor that wrote the kept values back. If it did not, every launch would add another
    // copy.
    EXPECT_EQ(eng::FileStore(dir.path()).all(), kept);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(filesStartingWith(dir.path(), "store.json.damaged-").size(), 1u);
  }
}

// A damaged record read by the game is rebuilt by its reader (the gem balance starts again at 0); its
// text is first kept in a copy of the store, once however often it is read before that.
TEST(FileStore, ADamagedRecordIsCopiedAsideBeforeItIsRebuilt) {
  ScratchDir dir;
  // The document itself is well formed and "tyuiop" is a proper text, so opening the store finds
  // nothing wrong. The damage shows only when the text is read as an array.
  const std::string original = R"({"format": 1, "values": {"music": 1, "tyuiop": "AQUAAA"}})";
  writeFile(dir.path() / "store.json", original);
  eng::FileStore store(dir.path());
  LogCapture log;
  // The first read reports the damage and returns an empty array. `load` then reads the same text
  // again, takes the balance as 0 and writes a new record over it.
  EXPECT_TRUE(game::StoredArrays::LoadInts(store, "tyuiop").empty());
  EXPECT_EQ(game::gem_record::load(store), 0);

  auto aside = filesStartingWith(dir.path(), "store.json.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  // Compared as parsed JSON, so the copy may differ from the original in spacing but not in
  // content.
  EXPECT_EQ(nlohmann::json::parse(readFile(dir.path() / aside[0])), nlohmann::json::parse(original));
  EXPECT_EQ(game::StoredArrays::LoadInts(store, "tyuiop"), std::vector<int>(10, 0));
  std::vector<std::string> lines;
  for (const auto& line : log.lines()) lines.push_back(line.text);
  // Both reads complain about the record, but the copy is announced once, between the two
  // complaints. The `LoadInts` call just above adds no line, since the rebuilt record is sound.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Corrupt preference file for tyuiop");
  EXPECT_NE(lines[1].find(aside[0]), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2], "Corrupt preference file for tyuiop");
}

TEST(FileStore, BoundaryValuesOfAValidFileLoad) {
  ScratchDir dir;
  writeFile(dir.path() / "store.json",
            R"({"format": 1, "values": {"a": 2147483647, "b": -2147483648, "c": "", "d": 0}})");
  LogCapture log;
  eng::FileStore store(dir.path());
  EXPECT_EQ(store.getInt("a"), INT_MAX);
  EXPECT_EQ(store.getInt("b"), INT_MIN);
  EXPECT_EQ(store.getText("c"), "");
  // `getInt("d")` would return 0 for a missing key as well, so only `has` can show that the stored
  // zero was loaded.
  EXPECT_TRUE(store.has("d"));
  EXPECT_TRUE(log.lines().empty());
}

TEST(FileStore, DamagedFilesNeverReplaceEarlierOnes) {
  ScratchDir dir;
  // Names a damaged file of this second or the next could take are already in use.
  const std::time_t now = std::time(nullptr);
  // With `now` = 100 the names taken end in 100, 101 and 102. A store that damages a file within
  // those seconds has to find another name instead of overwriting one.
  std::vector<std::string> earlier;
  for (std::time_t t = now; t <= now + 2; ++t) {
    std::string name = "store.json.damaged-" + std::to_string(t);
    writeFile(dir.path() / name, "earlier " + name);
    earlier.push_back(name);
  }
  LogCapture log;
  // The three rounds usually fall within the same second, so the stores must also avoid the names
  // chosen in the rounds before.
  for (int i = 0; i < 3; ++i) {
    writeFile(dir.path() / "store.json", "broken " + std::to_string(i));
    eng::FileStore store(dir.path());
    EXPECT_TRUE(store.all().empty());
  }
  EXPECT_EQ(log.lines().size(), 3u);
  for (const auto& name : earlier) EXPECT_EQ(readFile(dir.path() / name), "earlier " + name);
  std::vector<std::string> contents;
  for (const auto& name : filesStartingWith(dir.path(), "store.json.damaged-")) {
    contents.push_back(readFile(dir.path() / name));
  }
  // The names picked for the new files are not part of the contract, so only the contents are
  // compared. Sorting puts "broken" before "earlier", and the earlier ones by their time.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"broken 0", "broken 1", "broken 2", "earlier " + earlier[0],
                                                "earlier " + earlier[1], "earlier " + earlier[2]}));
}

// ---- Temp files of interrupted writers ----------------------------------------------------------

TEST(FileStore, RemovesTempFilesOfDeadWritersOnly) {
  ScratchDir dir;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // `_exit` skips the exit handlers and buffers inherited from the test process, which would
  // otherwise run or be flushed twice.
  if (child == 0) _exit(0);
  // The wait is needed: until it is reaped, an ended child remains as a zombie and its pid still
  // counts as existing.
  ASSERT_EQ(waitpid(child, nullptr, 0), child);  // its pid now names no process
  const std::string dead = "store.json.tmp-" + std::to_string(child) + "-1";
  // The parent of the test process is running, so its pid stands for another writer that may be in
  // the middle of a save.
  const std::string live = "store.json.tmp-" + std::to_string(getppid()) + "-1";
  writeFile(dir.path() / dead, "{");
  writeFile(dir.path() / live, "{");
  writeFile(dir.path() / "store.json", R"({"format": 1, "values": {"lvl": 3}})");

  eng::FileStore store(dir.path());
  // Both temp files hold a lone brace. The value shows that the store was read from `store.json`
  // and not from either of them.
  EXPECT_EQ(store.getInt("lvl"), 3);
  EXPECT_FALSE(fs::exists(dir.path() / dead));
  EXPECT_TRUE(fs::exists(dir.path() / live));
}

// ---- Data folder --------------------------------------------------------------------------------

class EnvVar {
 public:
  // `saved_` stays empty when the variable is not set, which keeps "not set" apart from "set to an
  // empty text" when the destructor restores it.
  explicit EnvVar(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) saved_ = value;
  }
  ~EnvVar() {
    // Runs also when an assertion ends the test early, so later tests in this process see the
    // environment they would have seen without it.
    if (saved_)
      ::setenv(name_, saved_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  // A null pointer removes the variable. `setenv` copies the text, so the argument need not
  // outlive the call.
  void set(const char* value) {
    if (value)
      ::setenv(name_, value, 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object, as a string literal does.
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(FileStore, DefaultDataDirFollowsXdgThenHome) {
  // Both variables are guarded because the folder is derived from both. `HOME` is set to a fixed
  // path so that the expected fallback does not depend on who runs the test.
  EnvVar xdg("XDG_DATA_HOME");
  EnvVar home("HOME");
  home.set("/home/player");

  xdg.set("/data/xdg");
  EXPECT_EQ(eng::defaultDataDir(), fs::path("/data/xdg/brivolt"));
  xdg.set(nullptr);
  EXPECT_EQ(eng::defaultDataDir(), fs::path("/home/player/.local/share/brivolt"));
  xdg.set("");
  EXPECT_EQ(eng::defaultDataDir(), fs::path("/home/player/.local/share/brivolt"));
  xdg.set("relative/dir");  // ignored, as XDG asks
  EXPECT_EQ(eng::defaultDataDir(), fs::path("/home/player/.local/share/brivolt"));
}

}  // namespace
