// Scene 1, the scores screen, as the player reaches it from the start screen: their own records
// from the stored keys, and goals that tick once the records meet them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Launch.h"

using testing_support::Launch;
using testing_support::Stored;

namespace {

constexpr float kChosen = 1.1f, kOwned = 9.9f, kLocked = 7.7f;

void openScores(Launch& g) {
  ASSERT_TRUE(g.tap("showLeaderBoard"));
  g.frames(2);
  ASSERT_NE(g.object("Scores"), nullptr) << "scene 1 is on screen";
}

std::string record(Launch& g, const std::string& path) { return g.textOf("Scores", "Records/" + path); }

struct Goal {
  bool ticked;
  std::string progress;
};

Goal goal(Launch& g, int i) {
  const std::string row = "Goals/Goal" + std::to_string(i);
  return {g.shown("Scores", row + "/Box/Tick"), g.textOf("Scores", row + "/Progress")};
}

TEST(ScoresScreen, ShowsThePlayersOwnRecordsAndTicksTheGoalsTheyMeet) {
  std::vector<float> shields(8, kLocked);
  shields[0] = kOwned;
  shields[4] = kChosen;
  Launch g(Stored{.ints = {{"BestScore", 150}, {"score", 120}, {"lvl", 7}, {"gem", 9}},
                  .floats = {{"cvbnm", shields}},
                  .gems = 230});
  openScores(g);
  EXPECT_EQ(record(g, "Best"), "150");
  EXPECT_EQ(record(g, "LastScore/Value"), "120");
  EXPECT_EQ(record(g, "LastLevel/Value"), "7");
  EXPECT_EQ(record(g, "Gems/Value"), "230");

  struct Case {
    int row;
    bool ticked;
    std::string progress;
  };
  // Climb to 100, climb to 300, save up 200 gems, own three shields.
  for (const Case& c :
       {Case{1, true, "Done!"}, Case{2, false, "150 / 300"}, Case{3, true, "Done!"}, Case{4, false, "2 / 3"}}) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(goal(g, c.row).ticked, c.ticked);
    EXPECT_EQ(goal(g, c.row).progress, c.progress);
  }
}

TEST(ScoresScreen, AFreshPlayerSeesZerosAndOpenGoalsAndTheScreenWritesNothing) {
  Launch g;
  g.frames(2);
  const auto before = g.store().all();
  openScores(g);
  for (const char* path : {"Best", "LastScore/Value", "LastLevel/Value", "Gems/Value"})
    EXPECT_EQ(record(g, path), "0") << path;
  for (int row = 1; row <= 4; ++row) EXPECT_FALSE(goal(g, row).ticked) << row;
  EXPECT_EQ(goal(g, 4).progress, "1 / 3") << "the first shield is owned from the start";
  EXPECT_TRUE(g.store().all() == before) << "the scores screen only reads the records";

  // Back to the game and a best of 300 later, the two climbing goals tick.
  ASSERT_TRUE(g.tap("showHome"));
  g.frames(2);
  g.store().setInt("BestScore", 300);
  openScores(g);
  EXPECT_TRUE(goal(g, 1).ticked);
  EXPECT_TRUE(goal(g, 2).ticked);
  EXPECT_EQ(record(g, "Best"), "300");
}

}  // namespace
