// The obstacle templates over time under real physics and contacts, the way a run meets them.
#include <gtest/gtest.h>

#include <string>

#include "obstacles/FollowThePath.h"
#include "obstacles/ObstacleTestSupport.h"
#include "obstacles/movingBallSc.h"
#include "obstacles/rainDropSc.h"
#include "platform/physics/Physics.h"

using eng::GameObject;
using eng::Ref;
using eng::Rigidbody2D;
using eng::Vec3;
using testing_support::ObstacleWorld;

namespace {

// A stand-in for the shield (or, with a trigger area, the cookie): a small kinematic body.
std::string standIn(const std::string& name, const std::string& tag, Vec3 at, bool triggerArea = false) {
  // The coordinates go through std::to_string, which writes plain decimals such as -3.000000 that
  // JSON accepts. The depth of `at` is not passed on.
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + std::to_string(at.x) + ", " +
         std::to_string(at.y) + R"(], "components": [{"class": "Rigidbody2D", "bodyType": "kinematic"},
         {"class": "CircleCollider2D", "radius": 0.15, "isTrigger": )" +
         (triggerArea ? "true" : "false") + "}]}";
}

// Looks at root objects alone, so copies parented to something else are not counted, nor are
// inactive ones.
int countNamed(ObstacleWorld& w, const std::string& name) {
  int n = 0;
  for (auto& r : w.scene().roots())
    if (r->name() == name && r->activeInHierarchy()) ++n;
  return n;
}

TEST(TemplateScenarios, TheShuttleBallTurnsAtItsWallsUntilTheShieldStopsIt) {
  ObstacleWorld w(R"({"objects": [{"name": "Shuttle", "template": "obstacles/shuttle-ball"}, )" +
                  standIn("Shield", "handle", {0, 5}) + "]}");
  w.useGameTemplates();
  w.start();
  GameObject* ball = w.find("Shuttle/Ball");
  auto* m = ball->getComponent<game::movingBallSc>();
  // `last` begins at 1, the direction the ball is expected to start with; any other first value
  // would be counted as a turn.
  int turns = 0, last = 1;
  float lo = 0, hi = 0;
  for (int i = 0; i < 60 * 6; ++i) {
    w.frame();
    // A turn is a change of `left` between two frames, so its count needs this comparison before
    // `last` is updated.
    if (m->left != last) ++turns;
    last = m->left;
    lo = std::min(lo, ball->transform().position().x);
    hi = std::max(hi, ball->transform().position().x);
  }
  EXPECT_GE(turns, 4) << "reverses at each wall (tagged \"Obstacle\")";
  EXPECT_GT(lo, -1.2f);
  EXPECT_LT(hi, 1.2f) << "never passes a wall";

  GameObject* shield = w.find("Shield");
  for (int i = 0; i <= 20 && m->left != 4; ++i) {
    // The ball keeps moving, so the shield is placed relative to it: from 1 unit above, 0.05
    // closer each frame, down to its very centre at i = 20. The loop ends as soon as the hit
    // registers.
    shield->transform().setPosition(ball->transform().position() + Vec3{0, 1.0f - i * 0.05f, 0});
    w.frame();
  }
  EXPECT_EQ(m->left, 4) << "the shield's hit stops it";
  EXPECT_FALSE(m->isalive);
  // Taken away so that a lasting contact can't be what holds the ball still in the next frames.
  shield->transform().setPosition({0, 5, 0});
  int turnsAfter = 0;
  for (int i = 0; i < 60 * 3; ++i) {
    w.frame();
    // Adds 1 for each frame in which the ball is not in the stopped state, so even a brief restart
    // between checks would show.
    turnsAfter += m->left != 4;
  }
  EXPECT_EQ(turnsAfter, 0) << "stopped for good, walls or not";
}

TEST(TemplateScenarios, RainStartsOnTheFirstShieldEntryAndStopsOnTheSecond) {
  ObstacleWorld w(R"({"objects": [{"name": "Rain", "template": "obstacles/rain"}, )" +
                  standIn("Shield", "handle", {0, 5}) + "]}");
  w.useGameTemplates();
  w.start();
  GameObject* rain = w.find("Rain");
  GameObject* shield = w.find("Shield");
  // A second without any contact first, to show that the rain doesn't begin by itself.
  w.run(1);
  EXPECT_EQ(countNamed(w, "Raindrop"), 0);
  shield->transform().setPosition({0, 0, 0});
  w.run(1);
  EXPECT_TRUE(rain->getComponent<game::rainDropSc>()->startRain);
  EXPECT_GT(countNamed(w, "Raindrop"), 3);
  // The shield has to leave before it can enter again; staying inside would give no second entry.
  shield->transform().setPosition({0, 5, 0});
  w.run(0.5);
  EXPECT_TRUE(rain->activeSelf()) << "leaving changes nothing";
  shield->transform().setPosition({0, 0, 0});
  w.run(0.2);
  EXPECT_FALSE(rain->activeSelf()) << "the second entry stops the rain and hides it";
}

TEST(TemplateScenarios, TheChaserFollowsTheCookieAfterTheShieldComesNear) {
  ObstacleWorld w(R"({"objects": [{"name": "Chaser", "template": "obstacles/chaser"}, )" +
                  standIn("Shield", "handle", {0, 5}) + ", " + standIn("Cookie", "Cookie", {0, -3}, true) + "]}");
  w.useGameTemplates();
  w.start();
  GameObject* chaser = w.find("Chaser");
  w.run(1);
  // Exact equality is meant: before the shield comes near, the chaser must not have moved at all.
  EXPECT_EQ(chaser->transform().position(), (Vec3{0, 0, 0}));
  // Placed to the side, while the cookie is straight below. Moving down the y axis therefore shows
  // that the chaser heads for the cookie and not for the shield that woke it.
  w.find("Shield")->transform().setPosition({0.8f, 0, 0});
  w.run(1);
  EXPECT_NEAR(chaser->transform().position().y, -1.5f, 0.05f) << "1.5 units a second towards the cookie";
}

// The override turns PlayOnStart off, so the shield's entry is the one thing that can release
// enemies, and Loop keeps the wave object after the wave ends.
TEST(TemplateScenarios, TheWavesShieldEntryReleasesAnotherWave) {
  ObstacleWorld w(
      R"({"objects": [{"name": "W", "template": "obstacles/wave", "override": [{"class": "Wave", "PlayOnStart": false, "Loop": true}]}, )" +
      standIn("Shield", "handle", {0, 5}) + "]}");
  w.useGameTemplates();
  w.start();
  w.run(3);
  EXPECT_EQ(w.scene().findObjectsOfType<game::FollowThePath>().size(), 0u);
  w.find("Shield")->transform().setPosition({0, -1.2f, 0});
  w.run(0.1);
  // The shield is gone long before the enemies are counted, which shows that a started wave runs
  // on without it.
  w.find("Shield")->transform().setPosition({0, 5, 0});
  w.run(2.5);
  auto enemies = w.scene().findObjectsOfType<game::FollowThePath>();
  ASSERT_EQ(enemies.size(), 3u);
  for (auto* e : enemies) EXPECT_EQ(e->gameObject().tag(), "Obstacle");
}

TEST(TemplateScenarios, AnyPhysicalCollisionStopsAFollowerForGood) {
  ObstacleWorld w(
      R"({"objects": [{"name": "W", "template": "obstacles/wave", "override": [{"class": "Wave", "count": 1, "Loop": true, "speed": 20}]},
      {"name": "Post", "position": [0.2, 0.6], "components": [{"class": "BoxCollider2D", "size": [3, 0.2]}]}]})");
  w.useGameTemplates();
  w.start();
  w.run(2);
  auto enemies = w.scene().findObjectsOfType<game::FollowThePath>();
  ASSERT_EQ(enemies.size(), 1u);
  // The reference turns empty if the object is destroyed. It has to be tested before `enemies[0]`
  // is used again, since that plain pointer gives no such sign.
  Ref<GameObject> dart = &enemies[0]->gameObject();
  w.run(3);
  ASSERT_TRUE(dart);
  EXPECT_FALSE(enemies[0]->movingIsActive) << "the post across the path stopped it";
  float param = enemies[0]->currentPathPercent;
  w.run(5);
  EXPECT_TRUE(dart) << "a stopped follower is never destroyed by its path";
  // Compared exactly: a stopped follower makes no progress along its path, not even a tiny amount.
  EXPECT_EQ(enemies[0]->currentPathPercent, param);
}

TEST(TemplateScenarios, TheHunterEndsTheGameOnceWhenItReachesTheCookie) {
  // Speed 0: the cookie runs into it.
  ObstacleWorld w(R"({"objects": [{"name": "Main Camera", "children": [{"name": "Aim", "position": [0, 3]}]},
      {"name": "Hunter", "template": "obstacles/hunter", "override": [{"class": "enemy", "speed": 0}]}, )" +
                  standIn("Cookie", "Cookie", {0, -2}, true) + "]}");
  w.useGameTemplates();
  w.start();
  GameObject* cookie = w.find("Cookie");
  w.run(0.5);
  for (int i = 0; i < 20; ++i) {
    // Moves from y = -2 up to -0.1 in steps of 0.1, so the cookie meets the hunter and then stays
    // in touch for several frames.
    cookie->transform().setPosition({0, -2 + i * 0.1f, 0});
    w.frame();
  }
  // Extra time with the two still together, in which a second reload would show up in the count.
  w.run(1);
  EXPECT_EQ(w.engine().reloads(), 1);
}

// Rock and gem have the same kind of body and collider and both fall out of the wall's area. They
// differ in their tag, so the tag must be what decides which one is removed.
TEST(TemplateScenarios, TheCleanUpWallRemovesOnlyObstaclesLeavingIt) {
  ObstacleWorld w(R"({"objects": [{"name": "Wall", "template": "obstacles/cleanup-wall"},
      {"name": "Rock", "tag": "Obstacle", "components": [{"class": "Rigidbody2D"}, {"class": "CircleCollider2D", "radius": 0.1}]},
      {"name": "Gem", "tag": "Gem", "position": [1, 0], "components": [{"class": "Rigidbody2D"}, {"class": "CircleCollider2D", "radius": 0.1}]}]})");
  w.useGameTemplates();
  w.start();
  // Held by reference because the rock is expected to vanish; a plain pointer could not be tested
  // afterwards.
  Ref<GameObject> rock = w.find("Rock"), gem = w.find("Gem");
  w.run(1);
  EXPECT_TRUE(rock) << "falling inside the wall's area";
  w.run(3);
  EXPECT_FALSE(rock) << "gone once it left";
  ASSERT_TRUE(gem);
  EXPECT_LT(gem->transform().position().y, -6.5f) << "the gem left too, and is still there";
}

TEST(TemplateScenarios, FountainBallsLeaveStraightUpAtTenUnitsASecond) {
  ObstacleWorld w(R"({"objects": [{"name": "F", "template": "obstacles/fountain", "rotation": 40}]})");
  w.useGameTemplates();
  w.start();
  // Short enough that a single ball has been released, which the size check confirms before the
  // first entry is used.
  w.run(0.15);
  auto balls = w.scene().findAllWithTag("Obstacle");
  ASSERT_EQ(balls.size(), 1u);
  auto* body = balls[0]->getComponent<Rigidbody2D>();
  // The fountain is turned by 40 degrees. A launch along its own up direction would give roughly
  // (-6.4, 7.7) instead of (0, 10).
  EXPECT_NEAR(body->velocity().x, 0, 1e-3) << "world up, whatever the fountain's turn";
  // The wide tolerance leaves room for the change of speed between the ball's release and this
  // check.
  EXPECT_NEAR(body->velocity().y, 10, 0.5);
  EXPECT_NEAR(balls[0]->transform().rotation(), 40, 1e-3) << "with the fountain's rotation";
}

}  // namespace
