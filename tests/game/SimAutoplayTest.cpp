// brivolt-sim on the game's content: the autoplay player runs a real run, and the ad script
// commands reach the revive offer.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestContent.h"

namespace {

struct SimRun {
  int status = -1;
  std::vector<nlohmann::json> docs;
  std::string err;
};

SimRun sim(const std::string& args, const std::string& script = "") {
  testing_support::TempDir io;
  io.write("script.txt", script);
  std::string cmd = std::string(BRIVOLT_SIM_EXE) + " " + args +
                    (script.empty() ? "" : " --script " + (io.path() / "script.txt").string()) + " >" +
                    (io.path() / "out.txt").string() + " 2>" + (io.path() / "err.txt").string();
  int raw = std::system(cmd.c_str());
  SimRun r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream out(io.path() / "out.txt");
  for (std::string line; std::getline(out, line);)
    if (!line.empty()) r.docs.push_back(nlohmann::json::parse(line));
  std::stringstream err;
  err << std::ifstream(io.path() / "err.txt").rdbuf();
  r.err = err.str();
  return r;
}

int number(const nlohmann::json& doc, const char* key) { return std::stoi(doc[key].get<std::string>()); }

TEST(SimAutoplay, TheAutoplayerClimbsThroughLevels) {
  SimRun r = sim("--autoplay --seconds 120 --summary --seed 1");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.docs.size(), 1u);
  EXPECT_GT(number(r.docs[0], "score"), 0);
  EXPECT_GT(number(r.docs[0], "level"), 1);
}

TEST(SimAutoplay, UntilTheGameOverTheStoreHoldsTheRunsRecords) {
  // The shield dragged aside, and the idle player, who gives up on the revive panel.
  SimRun r = sim("--autoplay --autoplay-skill idle --seconds 900 --until gameover --summary --dump-store --seed 3",
                 "at 2 press 0.5 0.62\nat 2.1 move 0.02 0.62\nat 2.2 release\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.docs.size(), 2u);
  const auto& summary = r.docs[0];
  EXPECT_EQ(summary["state"], "burst");
  EXPECT_LT(summary["seconds"].get<double>(), 900);
  const auto& store = r.docs[1];
  EXPECT_EQ(store["isScore"], 2);
  // A hunter's catch ends a run by a reload with nothing recorded, and the idle player plays again.
  EXPECT_EQ(store["gamesplay"], 1 + summary["reloads"].get<int>());
  EXPECT_EQ(store["score"], number(summary, "score"));
  EXPECT_EQ(store["BestScore"], number(summary, "score"));
  EXPECT_EQ(store["gem"], number(summary, "gems"));
  EXPECT_EQ(store["lvl"], number(summary, "level"));
  ASSERT_TRUE(store.contains("tyuiop"));
  EXPECT_EQ(store["tyuiop"]["ints"].size(), 10u);
}

TEST(SimAutoplay, AWholeRunsSummaryNamesTheSectionsWhereItEnded) {
  // Idle past the guide until the first hit: the cookie is in a section of the course, above another.
  SimRun r = sim("--autoplay --autoplay-skill idle --set gamesplay=5 --seconds 300 --until hit --summary --seed 2");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.docs.size(), 1u);
  const auto& summary = r.docs[0];
  ASSERT_TRUE(summary.contains("course")) << summary.dump();
  auto isSection = [](const std::string& name) {
    for (const auto& pool :
         std::filesystem::directory_iterator(std::string(BRIVOLT_CONTENT_DIR) + "/templates/sections"))
      for (const auto& file : std::filesystem::directory_iterator(pool.path())) {
        std::string stem = file.path().stem().string();
        if (stem.substr(stem.find('-') + 1) == name) return true;
      }
    return false;
  };
  const std::string section = summary["course"]["section"], previous = summary["course"]["previous"];
  EXPECT_TRUE(isSection(section)) << section;
  EXPECT_TRUE(isSection(previous) || previous == "Level_Start") << previous;
  EXPECT_NE(section, previous);
}

TEST(SimAutoplay, AnUnknownSkillIsABadOption) {
  SimRun r = sim("--autoplay --autoplay-skill master --seconds 1");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--autoplay-skill"), std::string::npos) << r.err;
}

TEST(SimAutoplay, AdScriptCommandsSettleTheReviveVideo) {
  // Play and leave the shield alone until the course brings an obstacle to the cookie (an idle
  // player is hit within the first sections), then revive by video. When that happens depends on
  // the course, so a first run finds the moment of the hit.
  const std::string opening = "at 0.5 tap-control playgame\n";
  SimRun idle = sim("--seconds 60 --until hit --summary", opening);
  ASSERT_EQ(idle.status, 0) << idle.err;
  ASSERT_EQ(idle.docs.size(), 1u);
  ASSERT_EQ(idle.docs[0]["state"], "revive");
  const double hit = idle.docs[0]["seconds"].get<double>();
  auto at = [&](double after) { return "at " + std::to_string(hit + after) + " "; };
  struct Case {
    std::string tail;
    const char* state;
  };
  const std::string tap = at(0.5) + "tap-control ShowVideoAd\n";
  for (const Case& c : {Case{tap + at(1.5) + "ad finished\n", "running"},
                        Case{tap + at(1.5) + "ad skipped\n", "revive"}, Case{tap + at(1.5) + "ad failed\n", "revive"},
                        Case{tap, "video"}, Case{at(0.2) + "ads unready\n" + tap, "revive"}}) {
    SCOPED_TRACE(c.tail);
    // Read just after the ad's result: the course may bring the next hit soon after a revive.
    SimRun r = sim("--seconds " + std::to_string(hit + 1.55) + " --summary", opening + c.tail);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.docs.size(), 1u);
    EXPECT_EQ(r.docs[0]["state"], c.state);
  }
}

}  // namespace
