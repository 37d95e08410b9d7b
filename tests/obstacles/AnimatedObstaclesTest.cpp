// Obstacles whose animation waits for the shield: enableAnimation and throwBall.
#include <gtest/gtest.h>

#include <string>

#include "obstacles/ObstacleTestSupport.h"
#include "obstacles/enableAnimation.h"
#include "obstacles/throwBall.h"
#include "platform/anim/Animator.h"

using eng::Animator;
using eng::Contact2D;
using testing_support::ObstacleWorld;

namespace {

// Puts one behaviour at a time beside an Animator on the same arm and checks when that animator is
// enabled. The tests call OnTriggerEnter2D themselves, first with the rock and then with the
// shield, and run frames in between to see what the behaviour does on its own. The clip swings
// from 0 to 40 and back within a second, so a rotation near 0 after half a second means that it
// never played.
constexpr const char* kAnimator = R"({"class": "Animator", "flags": {}, "states": [{"name": "swing", "clip": {
    "duration": 1, "loop": true, "tracks": {"rotation": [[0, [0]], [0.5, [40]], [1, [0]]]}}}], "transitions": []})";

std::string scene(const std::string& behaviour) {
  return std::string(R"({"objects": [{"name": "Shield", "tag": "handle"}, {"name": "Rock", "tag": "Obstacle"},
      {"name": "Arm", "components": [)") +
         kAnimator + R"(, {"class": ")" + behaviour + R"("}]}]})";
}

TEST(enableAnimation, TheAnimationWaitsForTheShieldsEntry) {
  ObstacleWorld w(scene("enableAnimation"));
  w.start();
  auto* animator = w.find("Arm")->getComponent<Animator>();
  auto* e = w.find("Arm")->getComponent<game::enableAnimation>();
  w.run(0.5);
  EXPECT_FALSE(animator->enabled()) << "switched off before the first frame";
  EXPECT_NEAR(w.find("Arm")->transform().rotation(), 0, 1e-3) << "and not playing";
  e->OnTriggerEnter2D(Contact2D{w.find("Rock")});
  EXPECT_FALSE(animator->enabled());
  e->OnTriggerEnter2D(Contact2D{w.find("Shield")});
  EXPECT_TRUE(animator->enabled());
  w.run(0.25);
  // A quarter of a second is halfway to the 40 key at 0.5 s, so the bound of 5 leaves plenty of
  // room for the exact frame timing.
  EXPECT_GT(w.find("Arm")->transform().rotation(), 5) << "now it plays";
  // A second entry must not toggle the animator off again.
  e->OnTriggerEnter2D(Contact2D{w.find("Shield")});
  EXPECT_TRUE(animator->enabled());
}

TEST(throwBall, OffFromCreationThenOnEveryFrameOnceTheShieldEntered) {
  ObstacleWorld w(scene("throwBall"));
  w.start();
  auto* animator = w.find("Arm")->getComponent<Animator>();
  auto* t = w.find("Arm")->getComponent<game::throwBall>();
  // Read before any frame has run, unlike the enableAnimation test, which looks only after half a
  // second.
  EXPECT_FALSE(animator->enabled()) << "switched off at creation, before any frame";
  w.run(0.5);
  t->OnTriggerEnter2D(Contact2D{w.find("Rock")});
  w.frame();
  EXPECT_FALSE(animator->enabled());
  t->OnTriggerEnter2D(Contact2D{w.find("Shield")});
  // The entry itself is checked through trig alone; the animator is read one frame later, since
  // the per-frame work switches it on.
  EXPECT_TRUE(t->trig);
  w.frame();
  EXPECT_TRUE(animator->enabled());
  // Switching it off by hand tells a per-frame switch from one made once at the entry: the latter
  // would leave it off.
  animator->setEnabled(false);
  w.frame();
  EXPECT_TRUE(animator->enabled()) << "switched on again every frame";
}

}  // namespace
