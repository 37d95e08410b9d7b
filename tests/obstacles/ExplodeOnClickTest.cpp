// Tap-to-explode: fragments thrown along the object's up axis, the push that spares "hero".
#include <gtest/gtest.h>

#include <string>

#include "obstacles/ExplodeOnClick.h"
#include "obstacles/ObstacleTestSupport.h"
#include "platform/fx/Fragments.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

using eng::GameObject;
using eng::Ref;
using eng::Rigidbody2D;
using eng::Vec2;
using testing_support::ObstacleWorld;

namespace {

// Checks in a headless engine what a tap on a block does to the pieces prepared under it and to
// the bodies near it. Each test builds a scene from JSON, starts it and runs one frame before it
// taps, then reads the outcome from child lists, parents and velocities. Three tests call OnTap
// directly; the last goes through the camera and the pointer input instead. The push object is
// added only where its effect is measured, so elsewhere the burst is seen by itself. Tests that
// use a game template must make the templates available before the scene starts.
constexpr const char* kLooseBodies = R"(
    {"name": "hero", "position": [0.8, 0], "components": [{"class": "Rigidbody2D", "gravityScale": 0}, {"class": "CircleCollider2D", "radius": 0.1}]},
    {"name": "Pebble", "position": [-0.8, 0], "components": [{"class": "Rigidbody2D", "gravityScale": 0}, {"class": "CircleCollider2D", "radius": 0.1}]})";
constexpr const char* kPush =
    R"({"name": "Push", "components": [{"class": "ExplosionPush", "force": 10, "radius": 2}]})";

// The separator belongs to the push object because kLooseBodies ends without a comma, so the JSON
// closes properly with or without it.
std::string scene(bool withPush) {
  return std::string(
             R"({"objects": [{"name": "Block", "template": "obstacles/tap-burst", "position": [0, 5], "rotation": 90}, )") +
         kLooseBodies + (withPush ? std::string(", ") + kPush : "") + "]}";
}

TEST(ExplodeOnClick, ATapThrowsThePreparedPiecesAlongTheBlocksUpAxis) {
  ObstacleWorld w(scene(false));
  w.useGameTemplates();
  w.start();
  w.frame();
  GameObject* block = w.find("Block");
  // Held as references of their own, because the burst takes the pieces out of the block's child
  // list and they could not be reached through it afterwards.
  std::vector<Ref<GameObject>> pieces;
  for (size_t i = 0; i < block->childCount(); ++i) pieces.emplace_back(block->child(i));
  ASSERT_EQ(pieces.size(), 4u);
  for (auto& p : pieces) EXPECT_FALSE(p->activeSelf()) << "prepared pieces wait hidden";

  block->getComponent<game::ExplodeOnClick>()->OnTap();  // no explosion push in this scene: just the burst
  w.frames(2);
  EXPECT_TRUE(block->activeSelf()) << "the block itself stays";
  EXPECT_EQ(block->childCount(), 0u);
  for (auto& p : pieces) {
    ASSERT_TRUE(p);
    EXPECT_EQ(p->parent(), nullptr);
    EXPECT_TRUE(p->activeSelf());
    auto* body = p->getComponent<Rigidbody2D>();
    EXPECT_EQ(body->gravityScale(), 5);
    // The block is turned a quarter to the left: its up axis is world -x.
    EXPECT_LT(body->velocity().x, -1) << p->name();
  }
}

TEST(ExplodeOnClick, WithoutPreparedPiecesTheFirstTapOnlyCutsThem) {
  ObstacleWorld w(R"({"objects": [{"name": "Block", "components": [
      {"class": "SpriteRenderer", "sprite": "block", "size": [0.6, 0.6]}, {"class": "BoxCollider2D", "size": [0.6, 0.6]},
      {"class": "Fragmenter", "allowRuntimeFragmentation": true}, {"class": "ExplodeOnClick"}]}]})");
  w.start();
  w.frame();
  GameObject* block = w.find("Block");
  auto* tap = block->getComponent<game::ExplodeOnClick>();
  tap->OnTap();
  w.frames(2);
  // A reference to the component's own list, so the loop after the second tap looks at the very
  // pieces the first tap cut.
  auto& fragments = block->getComponent<eng::Fragmenter>()->fragments;
  ASSERT_FALSE(fragments.empty()) << "the first tap prepares pieces";
  for (auto& f : fragments) EXPECT_EQ(f->parent(), block) << "and throws none of them";
  tap->OnTap();
  w.frames(2);
  for (auto& f : fragments) {
    EXPECT_EQ(f->parent(), nullptr);
    // This block is not rotated, so its up axis is world +y and the throw shows in y.
    EXPECT_GT(f->getComponent<Rigidbody2D>()->velocity().y, 1);
  }
}

TEST(ExplodeOnClick, ThePushMovesNearbyBodiesButNotHero) {
  // The block sits at the origin with the two bodies 0.8 to either side, both well inside the push
  // radius of 2. Their gravity scale is 0, so a fall cannot be mistaken for a push.
  ObstacleWorld w(std::string(R"({"objects": [{"name": "Block", "template": "obstacles/tap-burst"}, )") + kLooseBodies +
                  ", " + kPush + "]}");
  w.useGameTemplates();
  w.start();
  w.frame();
  w.find("Block")->getComponent<game::ExplodeOnClick>()->OnTap();
  w.run(0.2);
  Vec2 hero = w.find("hero")->getComponent<Rigidbody2D>()->velocity();
  Vec2 pebble = w.find("Pebble")->getComponent<Rigidbody2D>()->velocity();
  EXPECT_LT(pebble.x, -0.1f) << "pushed away from the block";
  EXPECT_NEAR(hero.length(), 0, 1e-4) << "\"hero\" is never pushed";
}

TEST(ExplodeOnClick, APressOnTheBlockIsATapAndOneBesideItIsNot) {
  ObstacleWorld w(R"({"objects": [{"name": "Main Camera", "components": [{"class": "Camera", "orthographicSize": 5}]},
      {"name": "Block", "template": "obstacles/tap-burst", "position": [1, 2]}]})");
  w.useGameTemplates();
  w.start();
  w.frame();
  GameObject* block = w.find("Block");
  auto* cam = eng::Camera::main();
  // The press and the release each get a frame of their own, so the engine sees both changes and
  // the next call counts as a new press.
  auto pressAt = [&](eng::Vec3 world) {
    eng::Vec3 screen = cam->worldToScreenPoint(world);
    w.engine().input().press({screen.x, screen.y});
    w.frame();
    w.engine().input().release();
    w.frame();
  };
  // The miss lands 1.5 units from the block's centre and has to come first: after a burst there
  // would be no children left to show that nothing happened.
  pressAt({2.5f, 2, 0});
  EXPECT_EQ(block->childCount(), 4u) << "a press beside the block";
  pressAt({1.2f, 2.1f, 0});
  EXPECT_EQ(block->childCount(), 0u) << "a press on it bursts it";
}

}  // namespace
