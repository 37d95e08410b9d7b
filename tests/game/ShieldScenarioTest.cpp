// The shield under a finger: its height band by level, the screen edges, the grab offset, and the
// gems it picks up flying to the counter.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "shield/disableSc.h"
#include "support/Launch.h"

using testing_support::Launch;

namespace {

eng::Vec2 screenOf(eng::Vec2 world) {
  eng::Vec3 s = eng::Camera::main()->worldToScreenPoint({world.x, world.y, 0});
  return {s.x, s.y};
}

struct Running {
  Launch game{testing_support::Stored{.ints = {{"gamesplay", 4}}}};
  Running() {
    game.play();
    game.frames(2);
  }
  eng::Vec2 shieldAt() { return game.shield().transform().position().xy(); }
  // Holds the finger at a world point for a few physics steps.
  void holdAt(eng::Vec2 world, int steps = 3) {
    game.engine().input().press(screenOf(world));
    for (int i = 0; i < steps; ++i) {
      game.engine().input().move(screenOf(world));
      game.frames(1);
    }
  }
  void release() {
    game.engine().input().release();
    game.frames(1);
  }
};

TEST(ShieldScenario, TheHeightBandWidensWithTheLevel) {
  struct Case {
    int level;
    float finger;  // above the cookie
    float expected;
  };
  const Case cases[] = {
      {1, 5, 2},        {3, -3, 2},       {3, 0.5f, 2},  // up to level 3 the height is fixed
      {4, 2.5f, 2.5f},  {4, 9, 3},        {8, 0, 2},     // levels 4 to 8: 2 to 3 above
      {9, 1.5f, 1.5f},  {11, 0, 1},       {11, 5, 3},    // 9 to 11: 1 to 3
      {12, 3.5f, 3.5f}, {16, 6, 4},       {16, 0, 1},    // 12 to 16: 1 to 4
      {17, -3, -1},     {17, 6.5f, 6.5f}, {40, 8, 7},    // 17 on: 1 below to 7 above
  };
  Running run;
  run.game.climb().cameraSpeed = 0;  // the finger stays where it is relative to the cookie
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", finger " + std::to_string(c.finger));
    run.game.levels().currentLevel = c.level;
    run.holdAt({0, run.game.cookieY() + c.finger});
    EXPECT_NEAR(run.shieldAt().y - run.game.cookieY(), c.expected, 1e-3f);
    run.release();
  }
}

TEST(ShieldScenario, TheShieldStaysInsideTheScreenEdgesByTheMargin) {
  Running run;
  const eng::Vec4 edges = game::GameManager::gm->cameraEdges;
  ASSERT_LT(edges.w, edges.y);
  // Grab the shield where it is, then drag far past each edge.
  run.holdAt(run.shieldAt(), 1);
  for (float past : {-10.0f, 10.0f}) {
    eng::Vec2 at{past, run.game.cookieY() + 2};
    run.game.engine().input().move(screenOf(at));
    run.game.frames(2);
    float expected =
        past < 0 ? edges.w + game::HandleMovement::kEdgeMargin : edges.y - game::HandleMovement::kEdgeMargin;
    EXPECT_NEAR(run.shieldAt().x, expected, 1e-3);
  }
  run.release();
}

TEST(ShieldScenario, ANewPressDoesNotJumpSidewaysAndADragMovesByItsLength) {
  Running run;
  const float startX = run.shieldAt().x;
  // Press one unit to the right of the shield: the grab offset keeps the shield where it is.
  eng::Vec2 finger{startX + 1, run.game.cookieY() + 2};
  run.holdAt(finger, 2);
  EXPECT_NEAR(run.shieldAt().x, startX, 1e-3);
  run.holdAt({finger.x + 1, finger.y}, 2);
  EXPECT_NEAR(run.shieldAt().x, startX + 1, 1e-3);
  run.release();
  const eng::Vec2 released = run.shieldAt();
  const float cookieBefore = run.game.cookieY();
  run.game.frames(5);
  EXPECT_NEAR(run.shieldAt().x, released.x, 1e-4);
  EXPECT_NEAR(run.shieldAt().y - released.y, run.game.cookieY() - cookieBefore, 1e-3)
      << "a released shield rises with the camera";
}

TEST(ShieldScenario, TheSpaceHintShowsAtTheFirstPressedStepOfEachWiderBand) {
  Running run;
  game::LevelsManager& lm = run.game.levels();
  game::HandleMovement& shield = run.game.shield();
  lm.currentLevel = 4;
  run.holdAt({0, run.game.cookieY() + 2});
  EXPECT_TRUE(run.game.shown(shield.spaceUp));
  run.release();
  run.game.seconds(3.1);
  EXPECT_FALSE(run.game.shown(shield.spaceUp)) << "the hint goes after 3 seconds";
  run.holdAt({0, run.game.cookieY() + 2});
  EXPECT_FALSE(run.game.shown(shield.spaceUp)) << "once per band";
  run.release();
  lm.currentLevel = 9;
  run.holdAt({0, run.game.cookieY() + 2});
  EXPECT_TRUE(run.game.shown(shield.spaceUp)) << "the next band shows it again";
}

TEST(ShieldScenario, GemsPickedUpFlyToTheCounterAndCountThemselves) {
  struct Case {
    int gems;
    int framesApart;
  };
  for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{2, 4}, Case{3, 2}}) {
    SCOPED_TRACE(std::to_string(c.gems) + " gems, " + std::to_string(c.framesApart) + " frames apart");
    Running run;
    game::LevelsManager& lm = run.game.levels();
    lm.GemTxt->text = "9";
    for (int i = 0; i < c.gems; ++i) {
      eng::Ref<eng::GameObject> gem = &run.game.gemAtShield();
      run.game.frames(1);
      EXPECT_FALSE(gem) << "a gem touched is gone at once";
      run.game.frames(c.framesApart);
    }
    EXPECT_TRUE(run.game.shield().tarGem->enabled()) << "the counter lights up while icons fly";
    eng::Animator* pop = run.game.shield().destAnim.get();
    ASSERT_NE(pop, nullptr);
    bool popped = false;
    for (int i = 0; i < 100; ++i) {
      run.game.frames(1);
      popped = popped || pop->getBool("anim");
    }
    EXPECT_TRUE(popped) << "an arrival plays the counter's pop";
    EXPECT_FALSE(pop->getBool("anim")) << "and it ends half a second later";
    EXPECT_EQ(lm.GemTxt->text, std::to_string(9 + c.gems));
    EXPECT_FALSE(run.game.shield().tarGem->enabled());
    EXPECT_EQ(run.game.engine().scene().findObjectOfType<game::disableSc>(), nullptr) << "icons are gone";
  }
}

}  // namespace
