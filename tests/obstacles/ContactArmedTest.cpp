// Contact-armed obstacles: what each one does at a matching contact, and that others are ignored.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "obstacles/DeactTrigger.h"
#include "obstacles/ObstacleTestSupport.h"
#include "obstacles/Reset.h"
#include "obstacles/Wall.h"
#include "obstacles/attackSC.h"
#include "obstacles/tapboxSc.h"

using eng::Contact2D;
using eng::GameObject;
using eng::Ref;
using eng::Vec3;
using testing_support::ObstacleWorld;

namespace {

// Checks obstacles that act on a contact by calling their handlers directly, then running frames
// or physics steps to watch the movement, shrinking, removal or reload that follows. Each test
// sends the wrong objects or key first and expects no effect, then the right one. Lower carries
// the tag "Handle", which differs from the shield's "handle" only in its capital, so tag matching
// has to respect case.
constexpr const char* kTaggers = R"(
    {"name": "Shield", "tag": "handle"}, {"name": "Cookie", "tag": "Cookie"}, {"name": "Rock", "tag": "Obstacle"},
    {"name": "Gem", "tag": "Gem"}, {"name": "Lower", "tag": "Handle"})";

std::string scene(const std::string& objects) {
  return std::string(R"({"objects": [)") + kTaggers + ", " + objects + "]}";
}

Contact2D from(ObstacleWorld& w, const char* name) { return Contact2D{w.find(name)}; }

TEST(attackSC, SlidesPerPhysicsStepOnceTheCookieEntersUntilItsPartHitsAnything) {
  // The quarter turn points the attacker's own x along the world's y, so a slide along the wrong
  // axis would show up in x.
  ObstacleWorld w(scene(R"({"name": "Attacker", "rotation": 90, "components": [{"class": "attackSC"}],
      "children": [{"name": "Blade", "components": [{"class": "DeactTrigger", "isverticle": true}]}]})"));
  w.start();
  GameObject* attacker = w.find("Attacker");
  auto* a = attacker->getComponent<game::attackSC>();
  for (const char* other : {"Shield", "Rock", "Gem"}) a->OnTriggerEnter2D(from(w, other));
  w.run(1);
  EXPECT_EQ(attacker->transform().position(), (Vec3{0, 0, 0}));
  a->OnTriggerEnter2D(from(w, "Cookie"));
  // At 30 frames a second, a move of 0.1 per frame would reach only 3; 50 physics steps of 0.1
  // give 5.
  w.run(1, 30);  // 50 steps of 0.02 s, whatever the frame rate
  EXPECT_NEAR(attacker->transform().position().y, 5, 1e-3) << "0.1 a step along its own x";
  EXPECT_NEAR(attacker->transform().position().x, 0, 1e-3);
  // The blade's handler stops its parent, so the part and the attacker work as a pair; the further
  // second of running below confirms that the slide has ended.
  w.find("Attacker/Blade")->getComponent<game::DeactTrigger>()->OnCollisionEnter2D(from(w, "Gem"));
  EXPECT_FALSE(a->ismove) << "any hit on the part stops the attacker";
  w.run(1);
  EXPECT_NEAR(attacker->transform().position().y, 5, 1e-3);
}

TEST(DeactTrigger, AFallingPartStaysOnOtherHitsAndDropsOffAtTheShields) {
  ObstacleWorld w(scene(R"({"name": "Hanger", "position": [2, 3], "rotation": 30,
      "children": [{"name": "Part", "position": [1, 0], "components": [{"class": "DeactTrigger", "isverticle": true, "isfall": true}]}]})"));
  w.start();
  GameObject* part = w.find("Hanger/Part");
  auto* d = part->getComponent<game::DeactTrigger>();
  // The parent is both moved and turned, so the part's world position differs from its local one.
  // Detaching without converting between them would make the part jump.
  Vec3 world = part->transform().position();
  for (const char* other : {"Rock", "Cookie", "Lower"}) {
    d->OnCollisionEnter2D(from(w, other));
    EXPECT_EQ(part->parent(), w.find("Hanger")) << other;
  }
  d->OnCollisionEnter2D(from(w, "Shield"));
  EXPECT_EQ(part->parent(), nullptr);
  EXPECT_NEAR(eng::distance(part->transform().position(), world), 0, 1e-4) << "keeps its world position";
  // Moving the old parent would drag the part along if it were still attached in any way.
  w.find("Hanger")->transform().setPosition({-5, -5, 0});
  EXPECT_NEAR(eng::distance(part->transform().position(), world), 0, 1e-4) << "no longer carried";
}

TEST(tapboxSc, FirstShieldHitShrinksForFortyFramesAndEndsShortOfHalfSize) {
  ObstacleWorld w(scene(R"({"name": "Box", "scale": [2, 1], "components": [{"class": "tapboxSc"}]})"));
  w.start();
  GameObject* box = w.find("Box");
  auto* t = box->getComponent<game::tapboxSc>();
  for (const char* other : {"Rock", "Cookie", "Gem", "Lower"}) t->OnCollisionEnter2D(from(w, other));
  w.frames(10);
  EXPECT_EQ(t->taps, 0) << "other hits are not counted";
  EXPECT_EQ(box->transform().localScale(), (Vec3{2, 1, 1}));

  t->OnCollisionEnter2D(from(w, "Shield"));
  EXPECT_EQ(t->taps, 1);
  // The target is half the scale at the moment of the hit: (2, 1, 1) gives (1, 0.5, 0.5).
  EXPECT_EQ(t->size, (Vec3{1, 0.5f, 0.5f}));
  EXPECT_EQ(t->scalingFramesLeft, 40);
  float expected = 2;
  for (int i = 0; i < 40; ++i) {
    w.frame(1.0 / 60);
    // Each frame closes a share of the remaining gap equal to the frame time, here 1/60. After 40
    // frames the gap of 1 is down to (59/60)^40, about 0.51, so x ends near 1.51 and not at its
    // target of 1.
    expected += (1 - expected) * static_cast<float>(1.0 / 60);
    ASSERT_NEAR(box->transform().localScale().x, expected, 1e-4) << "frame " << i;
  }
  EXPECT_NEAR(box->transform().localScale().x, 1.51, 0.01) << "about three quarters of its first size";
  // Without the frame limit, 30 more frames would carry the scale visibly closer to 1.
  w.frames(30);
  EXPECT_NEAR(box->transform().localScale().x, expected, 1e-6) << "stops after 40 frames";
  EXPECT_EQ(t->scalingFramesLeft, 0);

  // Later hits still raise taps but must not restart the countdown, or the box would shrink on
  // towards its target.
  t->OnCollisionEnter2D(from(w, "Shield"));
  t->OnCollisionEnter2D(from(w, "Shield"));
  EXPECT_EQ(t->taps, 3);
  w.frames(5);
  EXPECT_NEAR(box->transform().localScale().x, expected, 1e-6) << "later hits do not shrink it again";
}

TEST(Wall, RemovesOnlyObstaclesThatLeaveIt) {
  ObstacleWorld w(scene(R"({"name": "Wall", "components": [{"class": "Wall"}]},
      {"name": "Dart", "tag": "Obstacle", "children": [{"name": "Tip"}]})"));
  w.start();
  auto* wall = w.find("Wall")->getComponent<game::Wall>();
  // A Ref turns false once its object is destroyed, whereas a raw pointer would be left dangling
  // and could not be tested.
  Ref<GameObject> dart = w.find("Dart");
  std::vector<Ref<GameObject>> others;
  for (const char* name : {"Shield", "Cookie", "Gem", "Lower"}) {
    others.emplace_back(w.find(name));
    wall->OnTriggerExit2D(from(w, name));
  }
  wall->OnTriggerEnter2D(Contact2D{dart.get()});
  // A frame passes before each check, so that a removal put off to the end of the frame would have
  // happened by then.
  w.frame();
  for (auto& o : others) EXPECT_TRUE(o) << "passes untouched";
  EXPECT_TRUE(dart) << "entering is not leaving";
  wall->OnTriggerExit2D(Contact2D{dart.get()});
  w.frame();
  EXPECT_FALSE(dart);
  // The child goes with its parent.
  EXPECT_EQ(w.find("Tip"), nullptr);
}

TEST(Reset, TheRKeyReloadsTheCurrentScene) {
  ObstacleWorld w(scene(R"({"name": "Dev", "components": [{"class": "Reset"}]})"));
  w.start();
  // Moved off its loaded position, so that a real reload shows as a return to the origin and not
  // just as a higher count.
  w.find("Shield")->transform().setPosition({3, 3, 0});
  w.engine().input().pressKey("x");
  w.frames(3);
  EXPECT_EQ(w.engine().reloads(), 0);
  w.engine().input().pressKey("r");
  w.frame();
  EXPECT_EQ(w.engine().reloads(), 1) << "at once, in the same frame";
  // Looked up afresh, because the reload builds the scene's objects anew and earlier pointers no
  // longer apply.
  EXPECT_EQ(w.find("Shield")->transform().position(), (Vec3{0, 0, 0}));
  // The key press must not carry over into the reloaded scene, where a new Reset would act on it
  // again.
  w.frames(3);
  EXPECT_EQ(w.engine().reloads(), 1) << "one key press, one reload";
}

}  // namespace
