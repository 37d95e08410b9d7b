// A writer killed at random moments never leaves a torn store file and never loses a committed value.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "StoreTestSupport.h"
#include "platform/store/FileStore.h"

namespace {

// Makes the store file span a few pages, so a save that is not atomic has room to be seen half done.
const std::string kPadding(16 * 1024, 'p');

// The child: counts "n" up from the stored value, writing "t" after each "n", and reports each
// value through `ackFd` once both are on disk. It runs until it is killed.
[[noreturn]] void runWriter(const std::filesystem::path& dir, int ackFd) {
  eng::FileStore store(dir);
  for (int next = store.getInt("n") + 1;; ++next) {
    if (!store.setInt("n", next) || !store.setText("t", std::to_string(next) + kPadding) || !store.flush()) _exit(3);
    if (write(ackFd, &next, sizeof next) != static_cast<ssize_t>(sizeof next)) _exit(4);
  }
}

int storedT(const eng::FileStore& store) {
  auto text = store.getText("t");
  if (!text) return 0;
  EXPECT_EQ(text->size(), std::to_string(std::stoi(*text)).size() + kPadding.size());
  return std::stoi(*text);
}

TEST(FileStoreCrash, KilledWriterLeavesOldOrNewContents) {
  store_test::ScratchDir dir;
  std::mt19937 random(7u);
  int committed = 0;  // what the last check found in the file

  for (int iteration = 0; iteration < 40; ++iteration) {
    SCOPED_TRACE("iteration " + std::to_string(iteration));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      runWriter(dir.path(), fds[1]);
    }
    close(fds[1]);

    // Let the writer get a few values in (or none), then kill it somewhere in the middle of a save.
    int acksWanted = std::uniform_int_distribution<int>(0, 3)(random);
    int lastAck = committed;
    for (int i = 0; i < acksWanted; ++i) {
      int value = 0;
      if (read(fds[0], &value, sizeof value) != static_cast<ssize_t>(sizeof value)) break;
      lastAck = value;
    }
    usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 3000)(random)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;
    for (int value = 0; read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value);) {
      lastAck = value;
    }
    close(fds[0]);

    store_test::LogCapture log;
    eng::FileStore store(dir.path());
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    EXPECT_TRUE(store_test::filesStartingWith(dir.path(), "store.json.").empty());

    // Acknowledged values are kept; at most the one save in flight is there on top.
    int n = store.getInt("n");
    EXPECT_GE(n, lastAck);
    EXPECT_LE(n, lastAck + 1);
    int t = storedT(store);
    EXPECT_TRUE(t == n || t == n - 1) << "n " << n << ", t " << t;
    committed = n;
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(committed, 0);  // the writers did get values in
}

}  // namespace
