// The revive offer: an obstacle reaching the cookie, the panel by the gem balance, the gem and
// video revives, and the burst when no revive is left or the player gives up.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/SimProbe.h"
#include "platform/audio/AudioSource.h"
#include "platform/fx/Fragments.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "support/Launch.h"

using eng::ShowResult;
using testing_support::Launch;

namespace {

// A run under way, climbing, with sections placed above the cookie.
void climbInto(Launch& game) {
  game.play();
  game.seconds(1.5);
  // The first section may show nothing tagged yet (a wave not yet released): put a block ahead.
  if (game.count("Obstacle") == 0) {
    eng::Scene& scene = game.engine().scene();
    scene.instantiate(game.engine().content().prototype("obstacles/loose-block"),
                      game.cookie().transform().position() + eng::Vec3{2.5f, 6, 0}, 0);
  }
  ASSERT_GT(game.count("Obstacle"), 0u) << "the course has obstacles to clear";
}

// Runs into an obstacle with a chance left: the revive panel.
void hitWithAChanceLeft(Launch& game) {
  climbInto(game);
  game.levels().chances = 2;
  game.dropObstacleOnCookie();
  game.frames(1);
  ASSERT_TRUE(game.shown(game.levels().StartAgain));
}

TEST(ReviveScenario, WithNoChanceLeftAnObstacleBurstsTheCookieAtOnce) {
  Launch game({.ints = {{"gamesplay", 4}}, .gems = 40});
  climbInto(game);
  game.levels().chances = 0;
  auto* fragments = game.cookie().gameObject().getComponent<eng::Fragmenter>();
  ASSERT_NE(fragments, nullptr);
  ASSERT_FALSE(fragments->fragments.empty());
  game.dropObstacleOnCookie();
  game.frames(1);
  EXPECT_TRUE(game.cookie().burst());
  EXPECT_FALSE(game.shown(game.levels().StartAgain)) << "no panel without a chance";
  EXPECT_FLOAT_EQ(game.engine().time().timeScale(), game::Cookie::kBurstTimeScale);
  EXPECT_EQ(game.cookie().transform().localScale(), (eng::Vec3{0, 0, 0}));
  EXPECT_TRUE(game.shown(game.cookie().upperbox));
  for (auto& piece : fragments->fragments) {
    ASSERT_TRUE(piece);
    EXPECT_TRUE(piece->activeInHierarchy());
    EXPECT_NE(piece->parent(), &game.cookie().gameObject()) << "fragments fly free of the cookie";
  }
  EXPECT_EQ(game::describeRun().state, "burst");

  // A second obstacle during the slow motion ends nothing a second time.
  game.dropObstacleOnCookie();
  game.frames(3);
  EXPECT_FALSE(game.shown(game.levels().StartAgain));
  game.seconds(1.2);
  EXPECT_EQ(game.engine().reloads(), 1);
  EXPECT_EQ(game.store().getInt("isScore"), 1) << "reloaded into the summary, which clears the flag";
  EXPECT_EQ(game.balance(), 40) << "the records were written once";
}

TEST(ReviveScenario, ThePanelOffersTheGemReviveOnlyWhenTheBalanceCoversIt) {
  struct Case {
    int balance;
    bool gemRevive;
  };
  for (const Case& c : {Case{0, false}, Case{24, false}, Case{25, true}, Case{30, true}}) {
    SCOPED_TRACE("balance " + std::to_string(c.balance));
    Launch game({.ints = {{"gamesplay", 4}}, .gems = c.balance});
    climbInto(game);
    auto* sound = game.shield().gameObject().getComponent<eng::AudioSource>();
    game.dropObstacleOnCookie();
    game.frames(1);
    game::LevelsManager& lm = game.levels();
    EXPECT_TRUE(game.shown(lm.StartAgain));
    EXPECT_EQ(game.engine().time().timeScale(), 0);
    EXPECT_EQ(lm.StartAgain->child(1)->activeSelf(), c.gemRevive);
    EXPECT_EQ(lm.StartAgain->child(2)->activeSelf(), !c.gemRevive);
    EXPECT_EQ(sound->isPlaying(), !c.gemRevive) << "the gem offer pauses the run's sound";
    EXPECT_EQ(lm.FinalGem->getComponent<eng::Text>()->text, "Available:" + std::to_string(c.balance));
    EXPECT_EQ(game::describeRun().state, "revive");
    EXPECT_FALSE(game.cookie().burst());
    const float y = game.cookieY();
    game.seconds(1);
    EXPECT_FLOAT_EQ(game.cookieY(), y) << "the run stands still behind the panel";
  }
}

TEST(ReviveScenario, TheGemReviveClearsTheCourseAndPutsTheShieldAboveTheCookie) {
  Launch game({.ints = {{"gamesplay", 4}}, .gems = 30});
  hitWithAChanceLeft(game);
  ASSERT_TRUE(game.tap("Revive"));
  game::LevelsManager& lm = game.levels();
  EXPECT_EQ(game.count("Obstacle"), 0u);
  EXPECT_EQ(game.count("Gem"), 0u);
  EXPECT_EQ(game.balance(), 5);
  EXPECT_EQ(lm.chances, 1);
  EXPECT_FALSE(game.shown(lm.StartAgain));
  EXPECT_EQ(game.engine().time().timeScale(), 1);
  // The tap's frame ran one more physics step, in which the released shield rose with the camera.
  EXPECT_NEAR(game.shield().transform().position().y - game.cookieY(), game::HandleMovement::kRestHeight, 1e-4);
  EXPECT_NEAR(game.shield().transform().position().x, 0, 1e-4);
  EXPECT_TRUE(game.shield().gameObject().getComponent<eng::AudioSource>()->isPlaying());
  EXPECT_EQ(game::describeRun().state, "running");
}

// The player had dragged the shield to the screen's left edge before the hit: both revives bring it
// back to the middle above the cookie, and it stays there with the finger up.
TEST(ReviveScenario, BothRevivesBringADraggedShieldBackAboveTheCookie) {
  for (bool byVideo : {false, true}) {
    SCOPED_TRACE(byVideo ? "video revive" : "gem revive");
    // The panel offers the video when the balance does not cover the gem revive.
    Launch game({.ints = {{"gamesplay", 4}}, .gems = byVideo ? 0 : 30});
    climbInto(game);
    const float left = game::GameManager::gm->cameraEdges.w;
    eng::Vec3 grab = eng::Camera::main()->worldToScreenPoint(game.shield().transform().position());
    game.engine().input().press({grab.x, grab.y});
    game.frames(1);
    eng::Vec3 edge = eng::Camera::main()->worldToScreenPoint({left - 1, game.cookieY() + 2, 0});
    game.engine().input().move({edge.x, edge.y});
    game.frames(2);
    game.engine().input().release();
    game.frames(1);
    ASSERT_NEAR(game.shield().transform().position().x, left + game::HandleMovement::kEdgeMargin, 1e-3);

    game.levels().chances = 3;
    game.dropObstacleOnCookie();
    game.frames(1);
    ASSERT_TRUE(game.shown(game.levels().StartAgain));
    if (byVideo) {
      ASSERT_TRUE(game.tap("ShowVideoAd"));
      game.ads().finishShowing(ShowResult::Finished);
      game.frames(1);
    } else {
      ASSERT_TRUE(game.tap("Revive"));
    }
    for (int i = 0; i < 5; ++i) {
      game.frames(1);
      EXPECT_NEAR(game.shield().transform().position().x, 0, 1e-3) << "step " << i;
      EXPECT_NEAR(game.shield().transform().position().y - game.cookieY(), game::HandleMovement::kRestHeight, 1e-3)
          << "step " << i;
    }
  }
}

// Once the cookie bursts, the slow motion and the records it ends in cannot be cut short: neither
// the pause control nor, when the player had paused behind the revive panel, resume and home.
TEST(ReviveScenario, TheBurstOffersNoPauseResumeOrHome) {
  for (bool pausedBehindThePanel : {false, true}) {
    SCOPED_TRACE(pausedBehindThePanel ? "paused behind the revive panel, then gave up" : "no chance left");
    Launch game({.ints = {{"gamesplay", 4}}, .gems = 10});
    climbInto(game);
    if (pausedBehindThePanel) {
      game.levels().chances = 1;
      game.dropObstacleOnCookie();
      game.frames(1);
      ASSERT_TRUE(game.tap("PauseGame"));
      ASSERT_TRUE(game.tap("explodeCookie"));
    } else {
      game.levels().chances = 0;
      game.dropObstacleOnCookie();
      game.frames(1);
    }
    ASSERT_TRUE(game.cookie().burst());
    EXPECT_FALSE(game.tap("PauseGame"));
    EXPECT_FALSE(game.tap("PlayGame"));
    EXPECT_FALSE(game.tap("home"));
    EXPECT_FLOAT_EQ(game.engine().time().timeScale(), game::Cookie::kBurstTimeScale);
    game.seconds(1.5);
    EXPECT_EQ(game.engine().reloads(), 1);
    EXPECT_EQ(game.store().getInt("isScore"), 1) << "reloaded into the summary";
    EXPECT_GE(game.store().getInt("lvl"), 1) << "the run's records were written";
  }
}

TEST(ReviveScenario, GivingUpBurstsTheCookie) {
  Launch game({.ints = {{"gamesplay", 4}}, .gems = 10});
  hitWithAChanceLeft(game);
  ASSERT_TRUE(game.tap("explodeCookie"));
  EXPECT_TRUE(game.cookie().burst());
  EXPECT_FALSE(game.shown(game.levels().StartAgain));
  game.seconds(1.5);
  EXPECT_EQ(game.engine().reloads(), 1);
}

TEST(ReviveScenario, TheVideoReviveSettlesByItsResult) {
  // Results of the revive video one after another, and what the run shows after each.
  struct Step {
    ShowResult result;
    bool panelAgain;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  for (const Case& c :
       {Case{"finished", {{ShowResult::Finished, false}}}, Case{"skipped", {{ShowResult::Skipped, true}}},
        Case{"failed", {{ShowResult::Failed, true}}},
        Case{"failed, then finished", {{ShowResult::Failed, true}, {ShowResult::Finished, false}}},
        Case{"skipped after a finished one", {{ShowResult::Finished, false}, {ShowResult::Skipped, true}}}}) {
    SCOPED_TRACE(c.name);
    Launch game({.ints = {{"gamesplay", 4}}, .gems = 0});
    std::vector<std::string> warnings;
    auto previous = eng::log::setSink([&](eng::log::Level level, std::string_view line) {
      if (level == eng::log::Level::Warning) warnings.emplace_back(line);
    });
    climbInto(game);
    game.levels().chances = 10;
    int expectedChances = 10;
    for (const Step& step : c.steps) {
      if (!game.shown(game.levels().StartAgain)) {
        game.dropObstacleOnCookie();
        game.frames(1);
      }
      ASSERT_TRUE(game.shown(game.levels().StartAgain));
      const size_t obstacles = game.count("Obstacle");
      ASSERT_TRUE(game.tap("ShowVideoAd"));
      expectedChances -= 1;
      EXPECT_EQ(game.store().getInt("redtg"), 12);
      EXPECT_FALSE(game.shown(game.levels().StartAgain));
      EXPECT_EQ(game::describeRun().state, "video");
      game.ads().finishShowing(step.result);
      game.frames(1);
      game::LevelsManager& lm = game.levels();
      EXPECT_EQ(game.shown(lm.StartAgain), step.panelAgain);
      if (step.result == ShowResult::Finished) {
        expectedChances -= 1;
        EXPECT_EQ(game.count("Obstacle"), 0u);
        EXPECT_EQ(game.engine().time().timeScale(), 1);
        EXPECT_TRUE(lm.isrewarded);
        EXPECT_NEAR(game.shield().transform().position().y - game.cookieY(), game::HandleMovement::kRestHeight, 0.05);
      } else {
        EXPECT_EQ(game.count("Obstacle"), obstacles) << "nothing is cleared";
        EXPECT_EQ(game.engine().time().timeScale(), 0);
        EXPECT_EQ(game::describeRun().state, "revive");
        EXPECT_EQ(game.store().getInt("redtg"), 0) << "no marker is left for the collection's next video";
      }
      EXPECT_EQ(lm.chances, expectedChances);
      game.frames(2);
    }
    const bool failed =
        std::any_of(c.steps.begin(), c.steps.end(), [](const Step& s) { return s.result == ShowResult::Failed; });
    // Both listeners of the video service, the revive offer and the collection screen, write it.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), "The ad did not finish due to an error."), failed ? 2 : 0);
    eng::log::setSink(previous);
  }
}

TEST(ReviveScenario, AVideoTheReviveOfferDidNotShowChangesNothingInTheRun) {
  Launch game({.ints = {{"gamesplay", 4}}, .gems = 0});
  hitWithAChanceLeft(game);
  game::LevelsManager& lm = game.levels();
  const size_t obstacles = game.count("Obstacle");
  const eng::Vec3 shieldAt = game.shield().transform().position();
  // Another screen shows a video of the same placement, as the collection screen's unlocks do.
  game.ads().show(game::LevelsManager::kRevivePlacement);
  game.frames(1);
  game.ads().finishShowing(ShowResult::Finished);
  game.frames(2);
  EXPECT_EQ(lm.chances, 2);
  EXPECT_EQ(game.count("Obstacle"), obstacles);
  EXPECT_EQ(game.engine().time().timeScale(), 0);
  EXPECT_EQ(game.shield().transform().position(), shieldAt);
  EXPECT_TRUE(game.shown(lm.StartAgain)) << "the offer stays up";
}

TEST(ReviveScenario, AVideoThatIsNotReadyIsLoadedAndThePanelStays) {
  Launch game({.ints = {{"gamesplay", 4}}, .gems = 0});
  game.ads().setReady(false);
  hitWithAChanceLeft(game);
  const int loads = game.ads().loads();
  ASSERT_TRUE(game.tap("ShowVideoAd"));
  EXPECT_EQ(game.ads().loads(), loads + 1);
  EXPECT_EQ(game.ads().shows(), 0);
  EXPECT_TRUE(game.shown(game.levels().StartAgain));
  EXPECT_EQ(game.levels().chances, 2);
}

}  // namespace
