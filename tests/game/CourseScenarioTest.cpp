// The climb through the course: the score by height, sections placed as the cookie passes their end
// markers, the bonus sections at levels 10, 20, 30 and 40, and the reshuffle after 61 sections.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/SceneHelpers.h"
#include "game/GameHarness.h"

using game_test::GameHarness;

namespace {

TEST(CourseScenario, TheScoreLabelReadsTheHeightAboveSeventeen) {
  struct Case {
    float height;
    const char* label;
  };
  GameHarness game({{"gamesplay", 4}});
  game.play();
  game.climb().cameraSpeed = 0;  // hold each height exactly
  for (const Case& c :
       {Case{8, "0"}, Case{17.9f, "0"}, Case{18.0f, "1"}, Case{18.99f, "1"}, Case{67.5f, "50"}, Case{117.2f, "100"}}) {
    game.putCookieAt(c.height);
    game.frames(1);
    EXPECT_EQ(game.levels().score->text, std::string(c.label)) << "at " << c.height;
  }
}

// What the level stream placed at each level, by template name, driving the cookie through the
// end marker of the newest section again and again. Obstacles are cleared on the way.
struct Placement {
  int level;
  std::string section;
  int position;  // in the spawn order
};

std::vector<Placement> climbThrough(GameHarness& game, int levels) {
  std::vector<Placement> out;
  game::LevelsManager& lm = game.levels();
  for (int i = 0; i < levels; ++i) {
    eng::GameObject* newest = lm.newLevel ? lm.newLevel.get() : &game.find("Level_Start");
    eng::GameObject* marker = nullptr;
    newest->visit([&](eng::GameObject& o) {
      if (!marker && o.compareTag("LevelEnd")) marker = &o;
    });
    if (!marker) {
      ADD_FAILURE() << "no end marker left in " << newest->name();
      break;
    }
    game::destroyAllWithTag("Obstacle");
    game.putCookieAt(marker->transform().position().y - 1.5f);
    game.frames(1);
    const int before = lm.currentLevel;
    game.putCookieAt(marker->transform().position().y);
    game.frames(1);
    if (lm.currentLevel != before + 1) {
      ADD_FAILURE() << "the marker of " << newest->name() << " placed no section";
      break;
    }
    out.push_back({lm.currentLevel, lm.newLevel ? lm.newLevel->name() : "", lm.lvSpn});
  }
  return out;
}

TEST(CourseScenario, BonusSectionsComeExactlyAtLevelsTenTwentyThirtyAndForty) {
  GameHarness game({{"gamesplay", 4}});
  game.play();
  const game::LevelsManager::Objects& bonusSections = game.levels().BonusLevels;
  ASSERT_GE(bonusSections.size(), 4u);
  std::set<std::string> bonusNames;
  for (auto& b : bonusSections) bonusNames.insert(b->name());
  auto placed = climbThrough(game, 45);
  ASSERT_EQ(placed.size(), 45u);
  for (const Placement& p : placed) {
    const bool bonus = bonusNames.count(p.section) > 0;
    const bool bonusLevel = p.level % 10 == 0 && p.level <= 40;
    EXPECT_EQ(bonus, bonusLevel) << "level " << p.level << " placed " << p.section;
    if (bonusLevel) {
      EXPECT_EQ(p.section, bonusSections[p.level / 10 - 1]->name());
    }
  }
  EXPECT_EQ(game.levels().LevelText->text, "45");
  // The section window: three sections alive at most, the oldest below on its own layer.
  EXPECT_TRUE(game.levels().oldLevel);
  EXPECT_EQ(game.engine().scene().find("Level_Start"), nullptr) << "the start section went long ago";
}

TEST(CourseScenario, AfterSixtyOneRegularSectionsTheOrderIsShuffledAgain) {
  // A previous run past every stage leaves the shuffled order of all pools in effect for the run.
  GameHarness game({{"gamesplay", 4}, {"lvl", 1000}});
  game.play();
  ASSERT_EQ(game::LevelsManager::FinalLvl, 4);
  const game::LevelsManager::Objects firstOrder = game.levels().newarray;
  auto placed = climbThrough(game, 66);
  ASSERT_EQ(placed.size(), 66u);
  std::set<std::string> bonusNames;
  for (auto& b : game.levels().BonusLevels) bonusNames.insert(b->name());
  std::vector<Placement> regular;
  for (auto& p : placed)
    if (!bonusNames.count(p.section)) regular.push_back(p);
  ASSERT_EQ(regular.size(), 62u) << "four of the 66 levels were bonus sections";
  std::set<std::string> firstCycle;
  for (int i = 0; i < 61; ++i) {
    EXPECT_EQ(regular[i].position, i);
    EXPECT_EQ(regular[i].section, firstOrder[i]->name());
    firstCycle.insert(regular[i].section);
  }
  EXPECT_EQ(firstCycle.size(), 61u) << "a cycle places each template of the order once";
  EXPECT_EQ(regular[61].position, 0) << "the 62nd regular section starts a new cycle";
  EXPECT_NE(game.levels().newarray, firstOrder) << "with a new order";
  EXPECT_EQ(regular[61].section, game.levels().newarray[0]->name());
}

}  // namespace
