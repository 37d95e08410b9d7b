// What contact-armed obstacles do to physics bodies: gravity factors, body kinds, mass and drag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "obstacles/DeactTrigger.h"
#include "obstacles/DisableCollision.h"
#include "obstacles/EnableGravity.h"
#include "obstacles/ObstacleTestSupport.h"
#include "obstacles/attackSC.h"
#include "obstacles/ditachSc.h"
#include "obstacles/tapboxSc.h"
#include "obstacles/triggerSC.h"
#include "platform/physics/Physics.h"

using eng::BodyType;
using eng::Contact2D;
using eng::GameObject;
using eng::Rigidbody2D;
using testing_support::ObstacleWorld;

namespace {

// Builds small scenes from JSON, calls the obstacles' contact handlers directly with a chosen
// object, and reads back the gravity scale, body type, mass, drag, joint or parent. The handlers
// tell contacts apart by the object handed to them, so the three tagged objects here are part of
// each scene. The tests try the rock or the cookie as well as the shield, because a handler that
// ignored the tag would pass with the shield alone.
constexpr const char* kTaggers = R"(
    {"name": "Shield", "tag": "handle"}, {"name": "Cookie", "tag": "Cookie"}, {"name": "Rock", "tag": "Obstacle"})";
constexpr const char* kFloatingBody = R"({"class": "Rigidbody2D", "gravityScale": 0})";

// The comma after the shared objects is always written, so `objects` must hold at least one
// object.
std::string scene(const std::string& objects) {
  return std::string(R"({"objects": [)") + kTaggers + ", " + objects + "]}";
}
Contact2D from(ObstacleWorld& w, const char* name) { return Contact2D{w.find(name)}; }
float gravity(GameObject* o) { return o->getComponent<Rigidbody2D>()->gravityScale(); }
// Covers direct children only, in child order; each needs a Rigidbody2D, since gravity()
// dereferences it.
std::vector<float> gravities(GameObject* parent) {
  std::vector<float> out;
  for (size_t i = 0; i < parent->childCount(); ++i) out.push_back(gravity(parent->child(i)));
  return out;
}

TEST(EnableGravity, ChildrenGetGravOrOneAtTheShieldsEntry) {
  struct Case {
    const char* grav;
    float expected;
  };
  // A Grav of zero or less falls back to 1, and a positive one is used as it stands. The 0.25 case
  // shows that 1 is a fallback and not a minimum.
  for (Case c : {Case{"0", 1}, Case{"-2", 1}, Case{"2.5", 2.5f}, Case{"0.25", 0.25f}}) {
    SCOPED_TRACE(c.grav);
    std::string kids;
    for (int i = 0; i < 3; ++i)
      kids += std::string(i ? ", " : "") + R"({"name": "K)" + std::to_string(i) + R"(", "components": [)" +
              kFloatingBody + "]}";
    ObstacleWorld w(scene(R"({"name": "Cluster", "components": [{"class": "EnableGravity", "Grav": )" +
                          std::string(c.grav) + R"(}], "children": [)" + kids + "]}"));
    w.start();
    GameObject* cluster = w.find("Cluster");
    auto* e = cluster->getComponent<game::EnableGravity>();
    e->OnTriggerEnter2D(from(w, "Cookie"));
    e->OnTriggerEnter2D(from(w, "Rock"));
    // The bodies start at gravity scale 0, so a change made by the cookie or the rock would show
    // here.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(gravity(cluster->child(i)), 0);
    e->OnTriggerEnter2D(from(w, "Shield"));
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(gravity(cluster->child(i)), c.expected);
    // Put back to 0 first, because the child already holds the expected value and a second entry
    // that did nothing would go unnoticed.
    cluster->child(0)->getComponent<Rigidbody2D>()->setGravityScale(0);
    e->OnTriggerEnter2D(from(w, "Shield"));
    EXPECT_EQ(gravity(cluster->child(0)), c.expected) << "a repeat entry applies it again";
  }
}

TEST(DeactTrigger, EveryHitStopsTheFallAndTheShieldDecidesTheRest) {
  struct Case {
    const char* name;
    bool isverticle, isfall;
    const char* hitBy;
    float gravity;
    bool attached, attackerMoving;
  };
  // With isverticle false the gravity ends at 0 and nothing else changes. With both flags set, the
  // shield alone detaches the part and gives it 0.1, while another hit leaves it attached at 0.
  // With isverticle alone, any hit gives 0.1 and stops the attacker, and the part stays attached.
  const std::vector<Case> cases{
      {"flat part, any hit", false, false, "Rock", 0, true, true},
      {"flat part, shield", false, true, "Shield", 0, true, true},
      {"falling part, other hit", true, true, "Rock", 0, true, true},
      {"falling part, shield", true, true, "Shield", 0.1f, false, true},
      {"attacker's part, any hit", true, false, "Cookie", 0.1f, true, false},
      {"attacker's part, shield", true, false, "Shield", 0.1f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The attacker starts with ismove true, so that a stop can be seen, and the part's body keeps
    // its default gravity scale, which differs from both 0 and 0.1.
    ObstacleWorld w(scene(R"({"name": "Attacker", "components": [{"class": "attackSC", "ismove": true}],
        "children": [{"name": "Part", "components": [{"class": "Rigidbody2D"},
            {"class": "DeactTrigger", "isverticle": )" +
                          std::string(c.isverticle ? "true" : "false") + R"(, "isfall": )" +
                          (c.isfall ? "true" : "false") + "}]}]}"));
    w.start();
    // Fetched before the hit: once the part is detached, the path through Attacker no longer leads
    // to it.
    GameObject* part = w.find("Attacker/Part");
    part->getComponent<game::DeactTrigger>()->OnCollisionEnter2D(from(w, c.hitBy));
    EXPECT_FLOAT_EQ(gravity(part), c.gravity);
    EXPECT_EQ(part->parent() != nullptr, c.attached);
    EXPECT_EQ(w.find("Attacker")->getComponent<game::attackSC>()->ismove, c.attackerMoving);
  }
}

// Four obstacles share one scene, 5 units apart so that their colliders keep clear of each other.
// Each round hits all four with the same object: two rounds that must change nothing, then two
// with the shield.
TEST(ContactArmedBodies, OnlyTheShieldChangesThemAndRepeatsChangeNothingMore) {
  ObstacleWorld w(scene(R"(
      {"name": "Hinged", "components": [{"class": "Rigidbody2D"}, {"class": "BoxCollider2D"},
          {"class": "HingeJoint2D"}, {"class": "DisableCollision"}]},
      {"name": "Fixed", "position": [5, 0], "components": [{"class": "Rigidbody2D", "bodyType": "kinematic"},
          {"class": "BoxCollider2D"}, {"class": "ditachSc"}]},
      {"name": "Trio", "position": [10, 0], "components": [{"class": "BoxCollider2D", "isTrigger": true}, {"class": "triggerSC"}],
       "children": [{"name": "A", "components": [)" +
                        std::string(kFloatingBody) + R"(]},
                    {"name": "B", "components": [)" +
                        kFloatingBody + R"(]},
                    {"name": "C", "components": [)" +
                        kFloatingBody + R"(]},
                    {"name": "D", "components": [)" +
                        kFloatingBody + R"(]}]},
      {"name": "Box", "position": [15, 0], "components": [{"class": "Rigidbody2D", "gravityScale": 0},
          {"class": "BoxCollider2D"}, {"class": "tapboxSc"}]})"));
  w.start();
  w.frame();
  auto* hinge = w.find("Hinged")->getComponent<eng::HingeJoint2D>();
  auto* fixed = w.find("Fixed")->getComponent<Rigidbody2D>();
  GameObject* trio = w.find("Trio");
  auto* box = w.find("Box")->getComponent<Rigidbody2D>();
  // Kept from before any hit, to compare with later: the mass must survive the first shield hit,
  // and the drags must differ from the values the second one sets.
  const float mass = box->mass(), drag = box->linearDrag(), angular = box->angularDrag();

  auto hitAll = [&](const char* who) {
    w.find("Hinged")->getComponent<game::DisableCollision>()->OnCollisionEnter2D(from(w, who));
    w.find("Fixed")->getComponent<game::ditachSc>()->OnCollisionEnter2D(from(w, who));
    trio->getComponent<game::triggerSC>()->OnTriggerEnter2D(from(w, who));
    w.find("Box")->getComponent<game::tapboxSc>()->OnCollisionEnter2D(from(w, who));
  };
  for (const char* other : {"Rock", "Cookie"}) hitAll(other);
  EXPECT_TRUE(hinge->enabled());
  EXPECT_EQ(gravity(w.find("Hinged")), 1);
  EXPECT_EQ(fixed->bodyType(), BodyType::Kinematic);
  EXPECT_TRUE(trio->getComponent<eng::BoxCollider2D>()->enabled());
  EXPECT_EQ(gravity(trio->child(0)), 0);
  EXPECT_EQ(box->mass(), mass);

  hitAll("Shield");
  EXPECT_FALSE(hinge->enabled()) << "the hinge lets go";
  EXPECT_EQ(gravity(w.find("Hinged")), 0);
  EXPECT_EQ(fixed->bodyType(), BodyType::Dynamic);
  // D has the same floating body as the other three, so its 0 shows that the change stops after
  // the third child.
  EXPECT_EQ(gravities(trio), (std::vector<float>{-1, -1, -1, 0})) << "children 0, 1 and 2 only";
  EXPECT_FALSE(trio->getComponent<eng::BoxCollider2D>()->enabled()) << "the trigger disarms itself";
  EXPECT_EQ(box->mass(), mass) << "the first hit only shrinks the box";

  // This round matters for the box, whose reaction depends on how many shield hits it has taken:
  // the first starts the shrinking, the second sets the mass to 5 and both drags to 0.5.
  hitAll("Shield");
  EXPECT_FLOAT_EQ(box->mass(), 5) << "the second hit makes it heavy";
  EXPECT_FLOAT_EQ(box->linearDrag(), 0.5f);
  EXPECT_FLOAT_EQ(box->angularDrag(), 0.5f);
  // Had the body started with a drag of 0.5, the two checks above would pass without any change
  // being made.
  EXPECT_NE(drag, 0.5f);
  EXPECT_NE(angular, 0.5f);
}

}  // namespace
