// Commits of the file store: one per frame at most, the newest document wins, the frame never
// waits for the disk, and a failed commit is tried again by the next one.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>

#include "StoreTestSupport.h"
#include "platform/Engine.h"
#include "platform/store/FileStore.h"
#include "support/TestContent.h"

namespace {

namespace fs = std::filesystem;
using store_test::LogCapture;
using store_test::readFile;
using store_test::ScratchDir;
using Step = eng::FileStore::Step;

nlohmann::json valuesOnDisk(const fs::path& dir) {
  return nlohmann::json::parse(readFile(dir / "store.json"))["values"];
}

// What a frame writes lands in one commit at its end; a frame that writes nothing commits nothing.
TEST(FileStoreCommits, AFramesWritesLandTogetherAtItsEnd) {
  ScratchDir dir;
  std::mutex m;
  std::vector<std::string> written;
  eng::FileStore store(dir.path(), [&](unsigned, Step step, const std::string& document) {
    std::lock_guard lock(m);
    if (step == Step::Done) written.push_back(document);
  });
  testing_support::TestContent content;
  eng::Engine engine(content.path(), &store);
  engine.loadSceneNow(0);

  for (const char* key : {"isScore", "gem", "lvl", "score", "BestScore"}) store.setInt(key, 7);
  EXPECT_EQ(store.getInt("BestScore"), 7) << "reads see the newest values";
  EXPECT_FALSE(fs::exists(dir.path() / "store.json")) << "nothing is written before the frame ends";
  engine.frame(0.02);
  engine.frame(0.02);
  ASSERT_TRUE(store.flush());
  std::lock_guard lock(m);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(written[0])["values"].size(), 5u);
  EXPECT_EQ(valuesOnDisk(dir.path())["BestScore"], 7);
}

// While the writer is busy, documents handed over wait; only the newest of them is written.
TEST(FileStoreCommits, TheNewestDocumentWinsAndCommitsNeverWait) {
  ScratchDir dir;
  std::mutex m;
  std::condition_variable cv;
  bool holding = false, release = false;
  std::vector<nlohmann::json> written;
  eng::FileStore store(dir.path(), [&](unsigned commit, Step step, const std::string& document) {
    std::unique_lock lock(m);
    if (commit == 1 && step == Step::Write) {
      holding = true;
      cv.notify_all();
      cv.wait(lock, [&] { return release; });
    }
    if (step == Step::Done) written.push_back(nlohmann::json::parse(document)["values"]);
  });
  store.setInt("n", 1);
  store.commit();
  {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return holding; });
  }
  for (int n = 2; n <= 5; ++n) {
    store.setInt("n", n);
    store.commit();  // returns while the writer is held in commit 1
  }
  {
    std::lock_guard lock(m);
    release = true;
  }
  cv.notify_all();
  ASSERT_TRUE(store.flush());
  std::lock_guard lock(m);
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0]["n"], 1);
  EXPECT_EQ(written[1]["n"], 5);
  EXPECT_EQ(valuesOnDisk(dir.path())["n"], 5);
}

// A commit that cannot be written logs one line; the next commits try again until one works.
TEST(FileStoreCommits, AFailedCommitIsTriedAgainByTheNextOne) {
  ScratchDir dir;
  eng::FileStore store(dir.path());
  LogCapture log;
  // A folder in the store file's place: no rename can replace it.
  fs::create_directories(dir.path() / "store.json" / "blocked");
  store.setInt("best", 40);
  EXPECT_FALSE(store.flush());
  store.commit();
  EXPECT_FALSE(store.flush()) << "tried again with nothing new set";
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, eng::log::Level::Error);
  EXPECT_NE(log.lines()[0].text.find("Store not saved"), std::string::npos) << log.lines()[0].text;

  fs::remove_all(dir.path() / "store.json");
  store.commit();
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(valuesOnDisk(dir.path())["best"], 40);
  EXPECT_EQ(log.lines().size(), 2u);  // and one line when it works again
}

}  // namespace
