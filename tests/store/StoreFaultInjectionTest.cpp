// A kill at every step of every store commit of a whole run, then a launch: the store file is never
// torn, and what the launch finds is all of a frame's commit or none of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "StoreTestSupport.h"
#include "core/GameComponents.h"
#include "core/SceneHelpers.h"
#include "core/SimProbe.h"
#include "obstacles/enemy.h"
#include "platform/Engine.h"
#include "platform/device/ScriptedRewardedVideos.h"
#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"
#include "platform/store/FileStore.h"
#include "platform/store/StoreDocument.h"
#include "services/GemRecord.h"
#include "support/Controls.h"

namespace {

namespace fs = std::filesystem;
using Step = eng::FileStore::Step;
constexpr Step kSteps[] = {Step::CreateTemp, Step::Write, Step::SyncTemp, Step::Rename, Step::SyncFolder, Step::Done};
const char* stepName(Step s) {
  static const char* names[] = {"create temp", "write", "sync temp", "rename", "sync folder", "done"};
  return names[static_cast<int>(s)];
}

// Where the run starts: a fresh install (no store file), or a player who has played before, with a
// best score the run beats.
struct Start {
  const char* name;
  std::optional<std::string> file;
};
const Start kStarts[] = {
    {"fresh install", std::nullopt},
    {"returning player",
     R"({"format": 1, "values": {"BestScore": 3, "gamesplay": 4, "gem": 1, "isScore": 1, "lvl": 1, "music": 1, "score": 3}})"},
};
const std::string kEmpty = R"({"format": 1, "values": {}})";

// Takes away what the course could end the run with (its obstacles and hunters, whatever the
// sections hold), so that the run ends at the hit the script gives it.
void clearTheCourse(eng::GameObject& o) {
  for (size_t i = o.childCount(); i-- > 0;) clearTheCourse(*o.child(i));
  if (o.compareTag("Obstacle") || o.getComponent<game::enemy>()) eng::scene().destroy(&o);
}

// The run, as a player plays it: play, hold the shield, and once the run has scored more than the
// best before it, let an obstacle reach the cookie and give up. Stops at the final game over (its
// records are written, the start screen is not loaded again), then waits for the last commit.
[[noreturn]] void playOneRun(const fs::path& dir, eng::FileStore::StepProbe probe) {
  eng::log::setSink([](eng::log::Level, std::string_view) {});
  game::registerGameComponents();
  eng::FileStore store(dir, std::move(probe));
  eng::Engine engine(BRIVOLT_CONTENT_DIR, &store, 5);
  engine.addSystem<eng::ScriptedRewardedVideos>();
  eng::installRendering(engine, true);
  bool over = false;
  engine.onSceneLoadRequested = [&](int) { return !(over = engine.store().getInt("isScore") == 2); };
  engine.loadSceneNow(0);
  const double dt = 0.02;
  auto at = [&](double seconds) {
    while (engine.time().realtime() < seconds && !over) engine.frame(dt);
  };
  at(0.5);
  testing_support::tapControl(engine, "playgame", dt);
  at(1);
  engine.input().press({540, 1340});
  while (!over && engine.time().realtime() < 60 && std::atoi(game::describeRun().score.c_str()) <= 5) {
    for (auto& root : eng::scene().roots()) clearTheCourse(*root);
    engine.frame(dt);
  }
  if (eng::GameObject* cookie = game::firstWithTag("Cookie")) {
    eng::GameObject& rock = eng::scene().create("Rock");
    rock.setTag("Obstacle");
    rock.transform().setPosition(cookie->transform().position() + eng::Vec3{0, 0.2f, 0});
    rock.addComponent<eng::CircleCollider2D>()->setRadius(0.3f);
    rock.addComponent<eng::Rigidbody2D>()->setGravityScale(0);
  }
  for (double t = engine.time().realtime() + 1; !over && t < 70; t += 0.5) {
    at(t);
    testing_support::tapControl(engine, "explodeCookie", dt);  // no revive
  }
  _exit(store.flush() && over ? 0 : 3);
}

struct ChildRun {
  std::vector<std::string> documents;  // of commits 1, 2, ... as they began
  bool killed = false;
};

// Plays the run in a child process, killed just before `step` of commit `commit` (never, for 0).
ChildRun runChild(const fs::path& dir, unsigned commit, Step step) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    playOneRun(dir, [fd = fds[1], commit, step](unsigned c, Step s, const std::string& document) {
      if (s == Step::CreateTemp) {
        std::string line = document + "\n";
        if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(4);
      }
      if (c == commit && s == step) raise(SIGKILL);
    });
  }
  close(fds[1]);
  ChildRun run;
  std::string all;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) all.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  for (size_t from = 0, nl; (nl = all.find('\n', from)) != std::string::npos; from = nl + 1)
    run.documents.push_back(all.substr(from, nl - from));
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (!run.killed) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  return run;
}

nlohmann::json valuesOf(const std::string& document) {
  return nlohmann::json::parse(document).value("values", nlohmann::json::object());
}
// A stored value, null when the key is missing.
nlohmann::json stored(const nlohmann::json& values, const std::string& key) {
  return values.value(key, nlohmann::json());
}

class StoreFaultInjection : public ::testing::TestWithParam<Start> {};

TEST_P(StoreFaultInjection, AKillAtAnyStepOfAnyCommitLeavesOneFramesRecords) {
  const Start& start = GetParam();
  auto prepare = [&](const fs::path& dir) {
    if (start.file) store_test::writeFile(dir / "store.json", *start.file);
  };
  const std::string before = start.file.value_or(kEmpty);
  store_test::ScratchDir dir;
  prepare(dir.path());
  ChildRun reference = runChild(dir.path(), 0, Step::Done);
  ASSERT_FALSE(reference.killed);
  ASSERT_GE(reference.documents.size(), 2u);

  // The final game over's records land in one commit: no document holds some of them.
  const nlohmann::json first = valuesOf(before), last = valuesOf(reference.documents.back());
  ASSERT_EQ(stored(last, "isScore"), 2) << "the run ended without a game over's records: " << last.dump();
  std::vector<std::string> records;
  for (const char* key : {"score", "BestScore", "gem", "lvl", "tyuiop"})
    if (stored(first, key) != stored(last, key)) records.push_back(key);
  ASSERT_GE(records.size(), 3u) << last.dump();
  std::printf("%s: the run's commits\n| commit | keys it changes |\n|---|---|\n", start.name);
  nlohmann::json previous = first;
  for (size_t i = 0; i < reference.documents.size(); ++i) {
    nlohmann::json v = valuesOf(reference.documents[i]);
    size_t landed = 0;
    for (const auto& key : records) landed += stored(v, key) == stored(last, key);
    EXPECT_TRUE(landed == 0 || landed == records.size()) << reference.documents[i];
    std::string changed;
    for (auto& [key, value] : v.items())
      if (stored(previous, key) != value) changed += (changed.empty() ? "" : ", ") + key;
    std::printf("| %zu | %s |\n", i + 1, changed.c_str());
    previous = v;
  }

  std::printf(
      "%s: a kill, then a launch\n| commit | killed before | launch finds | lines logged | temp files after |\n",
      start.name);
  std::printf("|---|---|---|---|---|\n");
  for (unsigned commit = 1; commit <= reference.documents.size(); ++commit)
    for (Step step : kSteps) {
      SCOPED_TRACE("commit " + std::to_string(commit) + ", before " + stepName(step));
      store_test::ScratchDir run;
      prepare(run.path());
      ChildRun killed = runChild(run.path(), commit, step);
      if (!killed.killed) {
        // The writer took the newest of several waiting documents: this run had fewer commits.
        EXPECT_LT(killed.documents.size(), commit);
        std::printf("| %u | %s | (the run made %zu commits) | | |\n", commit, stepName(step), killed.documents.size());
        continue;
      }
      ASSERT_EQ(killed.documents.size(), commit);
      store_test::LogCapture log;
      eng::FileStore launch(run.path());
      EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;  // nothing torn, nothing damaged
      const bool renamed = step == Step::SyncFolder || step == Step::Done;
      const std::string& expected = renamed      ? killed.documents[commit - 1]
                                    : commit > 1 ? killed.documents[commit - 2]
                                                 : before;
      EXPECT_EQ(valuesOf(eng::storedoc::write(launch.all())), valuesOf(expected));
      auto temps = store_test::filesStartingWith(run.path(), "store.json.tmp");
      EXPECT_TRUE(temps.empty());
      std::printf("| %u | %s | all of %s | %zu | %zu |\n", commit, stepName(step),
                  renamed      ? ("commit " + std::to_string(commit)).c_str()
                  : commit > 1 ? ("commit " + std::to_string(commit - 1)).c_str()
                               : "the store before the run",
                  log.lines().size(), temps.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, StoreFaultInjection, ::testing::ValuesIn(kStarts), [](const auto& info) {
  return std::string(info.param.file ? "ReturningPlayer" : "FreshInstall");
});

}  // namespace
