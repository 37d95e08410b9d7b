// The climb through the course: the score by height, sections placed as the cookie passes their end
// markers, the bonus sections at levels 10, 20, 30 and 40, the reshuffle after 61 sections, and the
// backdrop behind each section.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/LevelBackdrop.h"
#include "core/SceneHelpers.h"
#include "platform/physics/Physics.h"
#include "platform/render/Sprite.h"
#include "support/Launch.h"

using testing_support::Launch;

namespace {

TEST(CourseScenario, TheScoreLabelReadsTheHeightAboveSeventeen) {
  struct Case {
    float height;
    const char* label;
  };
  Launch game({.ints = {{"gamesplay", 4}}});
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

std::vector<Placement> climbThrough(Launch& game, int levels) {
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

TEST(CourseScenario, EverySectionComesInWithTheCookieAsFarBelowItAsTheFirstOne) {
  // Sections time what they start on their placement: the first one, placed from the start
  // section, must find the cookie as far below it as every later one does. The climb runs by
  // itself; what could end the run is cleared away.
  Launch game({.ints = {{"gamesplay", 4}}});
  game.play();
  game::LevelsManager& lm = game.levels();
  std::vector<float> below;  // the cookie under each new section's origin as it is placed
  int level = lm.currentLevel;
  for (int i = 0; i < 30 / Launch::kFrame && below.size() < 3; ++i) {
    game::destroyAllWithTag("Obstacle");
    game.frames(1);
    if (lm.currentLevel != level && lm.newLevel)
      below.push_back(lm.newLevel->transform().position().y - game.cookieY());
    level = lm.currentLevel;
  }
  ASSERT_EQ(below.size(), 3u);
  EXPECT_NEAR(below[1], below[2], 0.05f);
  EXPECT_NEAR(below[0], below[1], 0.05f) << "the first section came in late";
}

TEST(CourseScenario, BonusSectionsComeExactlyAtLevelsTenTwentyThirtyAndForty) {
  Launch game({.ints = {{"gamesplay", 4}}});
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
  Launch game({.ints = {{"gamesplay", 4}, {"lvl", 1000}}});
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

// Whether nothing in `o` is seen by physics and everything in it is drawn on the background layer.
void expectDrawnOnlyBehind(eng::GameObject& o) {
  o.visit([&](eng::GameObject& part) {
    EXPECT_EQ(part.getComponent<eng::Collider2D>(), nullptr) << part.name();
    EXPECT_EQ(part.getComponent<eng::Rigidbody2D>(), nullptr) << part.name();
    if (auto* r = part.getComponent<eng::SpriteRenderer>()) {
      EXPECT_EQ(r->sortingLayer, "Background") << part.name();
    }
  });
}

TEST(CourseScenario, EachBlockOfTenLevelsHasItsOwnBackdropAndTheBonusLevelsAnother) {
  Launch game({.ints = {{"gamesplay", 4}}});
  auto* backdrop = game.engine().scene().findObjectOfType<game::LevelBackdrop>();
  ASSERT_NE(backdrop, nullptr);
  ASSERT_EQ(backdrop->panels().size(), 1u) << "the start section has its panel from the first frame";
  EXPECT_EQ(backdrop->panels().back()->name(), "Backdrop-0-blueberry");
  game.play();
  std::map<int, std::string> seen;
  for (int i = 0; i < 31; ++i) {
    const auto placed = climbThrough(game, 1);
    ASSERT_EQ(placed.size(), 1u);
    const Placement& p = placed.front();
    const auto& panels = backdrop->panels();
    ASSERT_FALSE(panels.empty());
    EXPECT_LE(panels.size(), 4u) << "old panels go with their sections";
    eng::GameObject& newest = *panels.back();
    EXPECT_FLOAT_EQ(newest.transform().position().y, game.levels().newLevel->transform().position().y)
        << "level " << p.level << ": the panel stands behind its section";
    expectDrawnOnlyBehind(newest);
    seen[p.level] = newest.name();
  }
  struct Case {
    int level;
    const char* look;
  };
  for (const Case& c : {Case{1, "Backdrop-0-blueberry"}, Case{9, "Backdrop-0-blueberry"}, Case{10, "Backdrop-bonus"},
                        Case{11, "Backdrop-1-night"}, Case{19, "Backdrop-1-night"}, Case{20, "Backdrop-bonus"},
                        Case{21, "Backdrop-2-cocoa"}, Case{30, "Backdrop-bonus"}, Case{31, "Backdrop-3-plum"}})
    EXPECT_EQ(seen[c.level], c.look) << "level " << c.level;
  // Past the bonus levels every block keeps its own look, the six looks taking turns.
  std::set<std::string> blocks;
  for (int level : {5, 15, 25, 35, 45, 55}) blocks.insert(backdrop->lookFor(level)->name());
  EXPECT_EQ(blocks.size(), 6u);
  EXPECT_EQ(backdrop->lookFor(41)->name(), "Backdrop-4-liquorice");
  EXPECT_EQ(backdrop->lookFor(50)->name(), "Backdrop-5-caramel");
  EXPECT_EQ(backdrop->lookFor(65)->name(), "Backdrop-0-blueberry");
  EXPECT_EQ(backdrop->lookFor(40)->name(), "Backdrop-4-liquorice") << "a regular section played alone at 40";
}

}  // namespace
