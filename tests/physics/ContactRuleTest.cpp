// The contact rule: which pairs report, who is called, and which object each side is told about.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "physics/PhysicsTestSupport.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Registry.h"
#include "support/TestContent.h"

using namespace eng;
using physics_test::ContactProbe;
using physics_test::takeLog;
using testing_support::TestContent;

namespace {

using Kind = std::optional<BodyType>;
constexpr Kind kDynamic = BodyType::Dynamic, kKinematic = BodyType::Kinematic, kStatic = BodyType::Static;
constexpr Kind kNone = std::nullopt;

std::string kindName(Kind k) {
  if (!k) return "none";
  return *k == BodyType::Dynamic ? "dynamic" : *k == BodyType::Kinematic ? "kinematic" : "static";
}

const char* kNoGravity = R"(, "gravity": 0)";

struct PhysicsContactTest : ::testing::Test {
  void SetUp() override {
    physics_test::registerForTests();
    takeLog();
  }
};

// A side of a pair: object NAME carries the body (unless none), its child NAME-col the collider;
// both carry a probe, so we see whether the collider's and the body's objects are called.
GameObject& side(const std::string& name, Kind kind, bool trigger, Vec2 at) {
  GameObject& root = eng::scene().create(name);
  root.transform().setPosition(at);
  if (kind) root.addComponent<Rigidbody2D>()->setBodyType(*kind);
  root.addComponent<ContactProbe>();
  GameObject& col = eng::scene().create(name + "-col", &root);
  col.addComponent<BoxCollider2D>()->setTrigger(trigger);
  col.addComponent<ContactProbe>();
  return root;
}

// What the rule says each side hears when a pair reports: both the collider's object and (when it
// has one) the body's object are called; a trigger names the other collider's object, a collision
// the other body's object, or the other collider's when that side has no body.
std::set<std::string> expectedCalls(const std::string& a, Kind ka, const std::string& b, Kind kb, bool trigger) {
  std::set<std::string> out;
  auto hear = [&](const std::string& self, Kind ks, const std::string& other, Kind ko) {
    std::string what = trigger ? " enter " : " collide ";
    std::string told = trigger || !ko ? other + "-col" : other;
    out.insert(self + "-col" + what + told);
    if (ks) out.insert(self + what + told);
  };
  hear(a, ka, b, kb);
  hear(b, kb, a, ka);
  return out;
}

struct KindPair {
  Kind a, b;
  bool reportsWithTrigger;  // a is a trigger, b solid
  bool reportsWhenSolid;    // both solid
};

// Resting, overlapping from the start: nothing moves unless the pair pushes itself apart.
const KindPair kKindPairs[] = {
    {kDynamic, kDynamic, true, true},   {kDynamic, kKinematic, true, true}, {kDynamic, kStatic, true, true},
    {kDynamic, kNone, true, true},      {kKinematic, kDynamic, true, true}, {kKinematic, kKinematic, true, false},
    {kKinematic, kStatic, true, false}, {kKinematic, kNone, true, false},   {kStatic, kDynamic, true, true},
    {kStatic, kKinematic, true, false}, {kStatic, kStatic, false, false},   {kStatic, kNone, false, false},
    {kNone, kDynamic, true, true},      {kNone, kKinematic, true, false},   {kNone, kStatic, false, false},
    {kNone, kNone, false, false},
};

TEST_F(PhysicsContactTest, BodyKindsDecideWhichPairsReportAndEachSideHearsTheRuleObject) {
  for (const KindPair& row : kKindPairs) {
    for (int mode = 0; mode < 3; ++mode) {
      bool aTrigger = mode != 0, bTrigger = mode == 2;
      bool trigger = aTrigger || bTrigger;
      bool reports = trigger ? row.reportsWithTrigger : row.reportsWhenSolid;
      SCOPED_TRACE(kindName(row.a) + (aTrigger ? " trigger" : " solid") + " vs " + kindName(row.b) +
                   (bTrigger ? " trigger" : " solid"));
      TestContent content(R"({"objects": []})", "", kNoGravity);
      Engine engine(content.path());
      engine.loadSceneNow(0);
      side("A", row.a, aTrigger, {0, 0});
      side("B", row.b, bTrigger, {0.5f, 0.2f});
      for (int i = 0; i < 10; ++i) engine.frame(0.02);
      auto log = takeLog();
      std::set<std::string> calls(log.begin(), log.end());
      EXPECT_EQ(calls.size(), log.size()) << "each callback fires once for one overlap";
      std::set<std::string> expected =
          reports ? expectedCalls("A", row.a, "B", row.b, trigger) : std::set<std::string>{};
      EXPECT_EQ(calls, expected);
    }
  }
}

TEST_F(PhysicsContactTest, EnterFiresOncePerOverlapAndExitOnLeaving) {
  struct Mover {
    const char* how;
    Kind kind;
  };
  // A trigger crosses a resting box without a body, leaves it, and comes back.
  for (Mover m : {Mover{"kinematic moved by movePosition", kKinematic}, Mover{"dynamic with a velocity", kDynamic}}) {
    SCOPED_TRACE(m.how);
    TestContent content(R"({"objects": []})", "", kNoGravity);
    Engine engine(content.path());
    engine.loadSceneNow(0);
    physics_test::boxObject("Wall", kNone, {0, 0}).addComponent<ContactProbe>();
    GameObject& t = physics_test::boxObject("Mover", m.kind, {-3, 0}, true);
    t.addComponent<ContactProbe>();
    auto* body = t.getComponent<Rigidbody2D>();
    std::vector<std::string> seen;
    auto run = [&](float vx, int steps) {
      for (int i = 0; i < steps; ++i) {
        if (m.kind == kKinematic)
          body->movePosition(body->position() + Vec2{vx * 0.02f, 0});
        else
          body->setVelocity({vx, 0});
        engine.frame(0.02);
        for (auto& s : takeLog()) seen.push_back(s);
      }
    };
    run(5, 60);   // across: from x = −3 to x = 3
    run(-5, 30);  // back to the middle
    EXPECT_EQ(seen, (std::vector<std::string>{"Wall enter Mover", "Mover enter Wall", "Wall exit Mover",
                                              "Mover exit Wall", "Wall enter Mover", "Mover enter Wall"}));
  }
}

TEST_F(PhysicsContactTest, FullKinematicContactsLetSolidNonDynamicPairsCollideAsTheyMeet) {
  enum class Asker { Nobody, Mover, Partner };
  struct Row {
    Kind partner;
    Asker asker;
  };
  const Row rows[] = {{kStatic, Asker::Nobody},   {kStatic, Asker::Mover},     {kStatic, Asker::Partner},
                      {kNone, Asker::Nobody},     {kNone, Asker::Mover},       {kKinematic, Asker::Nobody},
                      {kKinematic, Asker::Mover}, {kKinematic, Asker::Partner}};
  // A solid kinematic box crosses a solid resting one, leaves it, and comes back.
  for (const Row& row : rows) {
    SCOPED_TRACE(kindName(row.partner) + " partner, asked by " +
                 (row.asker == Asker::Nobody  ? "nobody"
                  : row.asker == Asker::Mover ? "the mover"
                                              : "the partner"));
    TestContent content(R"({"objects": []})", "", kNoGravity);
    Engine engine(content.path());
    engine.loadSceneNow(0);
    GameObject& partner = physics_test::boxObject("Partner", row.partner, {0, 0});
    partner.addComponent<ContactProbe>();
    GameObject& mover = physics_test::boxObject("Mover", kKinematic, {-3, 0});
    mover.addComponent<ContactProbe>();
    auto* body = mover.getComponent<Rigidbody2D>();
    if (row.asker == Asker::Mover) body->setUseFullKinematicContacts(true);
    if (row.asker == Asker::Partner) partner.getComponent<Rigidbody2D>()->setUseFullKinematicContacts(true);
    std::vector<std::string> seen;
    auto run = [&](float vx, int steps) {
      for (int i = 0; i < steps; ++i) {
        body->movePosition(body->position() + Vec2{vx * 0.02f, 0});
        engine.frame(0.02);
        for (auto& s : takeLog()) seen.push_back(s);
      }
    };
    run(5, 60);   // across: from x = −3 to x = 3
    run(-5, 30);  // back to the middle
    std::vector<std::string> once{"Partner collide Mover", "Mover collide Partner"};
    std::vector<std::string> expected;
    if (row.asker != Asker::Nobody)
      for (int pass = 0; pass < 2; ++pass) expected.insert(expected.end(), once.begin(), once.end());
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
  }
}

TEST_F(PhysicsContactTest, ManyPairsComingAndGoingEachHearOneEnterAndOneExitPerCrossing) {
  // Rows of resting boxes without bodies, crossed there and back by rows of kinematic triggers: a
  // few dozen pairs touch at any time, and every crossing begins and ends one.
  constexpr int kRows = 10, kBoxes = 10, kMovers = 4;
  TestContent content(R"({"objects": []})", "", kNoGravity);
  Engine engine(content.path());
  engine.loadSceneNow(0);
  std::vector<Rigidbody2D*> movers;
  for (int row = 0; row < kRows; ++row) {
    const float y = 3.0f * static_cast<float>(row);
    for (int i = 0; i < kBoxes; ++i)
      physics_test::boxObject("S" + std::to_string(row) + "-" + std::to_string(i), kNone,
                              {1.5f * static_cast<float>(i), y})
          .addComponent<ContactProbe>();
    for (int i = 0; i < kMovers; ++i) {
      GameObject& m = physics_test::boxObject("M" + std::to_string(row) + "-" + std::to_string(i), kKinematic,
                                              {-3 - 1.5f * static_cast<float>(i), y}, true);
      m.addComponent<ContactProbe>();
      movers.push_back(m.getComponent<Rigidbody2D>());
    }
  }
  std::vector<std::string> seen;
  size_t mostPairs = 0;
  auto run = [&](float dx, int steps) {
    for (int s = 0; s < steps; ++s) {
      for (Rigidbody2D* body : movers) body->movePosition(body->position() + Vec2{dx, 0});
      engine.frame(0.02);
      mostPairs = std::max(mostPairs, PhysicsWorld::current()->pairCount());
      for (auto& line : takeLog()) seen.push_back(line);
    }
  };
  run(0.25f, 100);   // past every box of the row
  run(-0.25f, 100);  // and back to the start
  EXPECT_GT(mostPairs, 32u) << "enough pairs at once to need room for more";
  EXPECT_EQ(PhysicsWorld::current()->pairCount(), 0u);

  // Per pair, as heard by each side: enter, exit, enter, exit.
  std::map<std::string, std::vector<std::string>> byPair;
  for (const std::string& line : seen) {
    size_t a = line.find(' '), b = line.rfind(' ');
    byPair[line.substr(0, a) + " " + line.substr(b + 1)].push_back(line.substr(a + 1, b - a - 1));
  }
  const std::vector<std::string> twice{"enter", "exit", "enter", "exit"};
  EXPECT_EQ(byPair.size(), static_cast<size_t>(2 * kRows * kBoxes * kMovers));
  for (const auto& [who, events] : byPair) EXPECT_EQ(events, twice) << who;
}

TEST_F(PhysicsContactTest, ColliderCarriedByItsTransformCountsAsMoving) {
  // The cookie rides as a child of the climbing camera with no body of its own; section end markers
  // are resting triggers without bodies. Two resting ones that overlap say nothing.
  TestContent content(R"({"objects": [
      {"name": "Main Camera", "children": [
        {"name": "Cookie", "tag": "Cookie", "position": [0, -3],
         "components": [{"class": "CircleCollider2D", "isTrigger": true, "radius": 0.4},
                        {"class": "ContactProbe"}]}]},
      {"name": "LevelEnd", "tag": "LevelEnd", "position": [0, 2],
       "components": [{"class": "BoxCollider2D", "isTrigger": true, "size": [4, 0.5]}, {"class": "ContactProbe"}]},
      {"name": "Decoration", "position": [1, 2],
       "components": [{"class": "BoxCollider2D", "size": [1, 1]}, {"class": "ContactProbe"}]}]})",
                      "", kNoGravity);
  Engine engine(content.path());
  engine.loadSceneNow(0);
  GameObject* camera = engine.scene().find("Main Camera");
  for (int i = 0; i < 10; ++i) engine.frame(0.02);
  EXPECT_TRUE(takeLog().empty()) << "resting colliders without bodies report nothing";
  std::vector<std::string> seen;
  for (int i = 0; i < 60; ++i) {
    camera->transform().translate({0, 0.1f, 0});
    engine.frame(0.02);
    for (auto& s : takeLog()) seen.push_back(s);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Cookie enter LevelEnd", "LevelEnd enter Cookie", "Cookie exit LevelEnd",
                                            "LevelEnd exit Cookie"}));
}

TEST_F(PhysicsContactTest, DestroyedOrHiddenObjectsHearNothingMore) {
  TestContent content(R"({"objects": []})", "", kNoGravity);
  Engine engine(content.path());
  engine.loadSceneNow(0);
  // Each side destroys the other on contact: whoever is called first, the other hears nothing.
  float x = 10;
  for (const char* kind : {"trigger", "collision"}) {
    SCOPED_TRACE(kind);
    bool trigger = std::string(kind) == "trigger";
    Ref<GameObject> a = &physics_test::boxObject("A", kDynamic, {x, 10}, trigger);
    Ref<GameObject> b = &physics_test::boxObject("B", kDynamic, {x + 0.3f, 10}, trigger);
    a->addComponent<ContactProbe>()->destroyOtherOnEnter = true;
    b->addComponent<ContactProbe>()->destroyOtherOnEnter = true;
    engine.frame(0.02);
    engine.frame(0.02);
    EXPECT_EQ(takeLog().size(), 1u);
    EXPECT_EQ(static_cast<bool>(a) + static_cast<bool>(b), 1) << "exactly one was destroyed";
    x += 10;
  }

  // A trigger hidden while inside a box neither hears the exit nor is heard of.
  GameObject& box = physics_test::boxObject("Box", kNone, {0, 0});
  box.addComponent<ContactProbe>();
  GameObject& t = physics_test::boxObject("T", kKinematic, {0.2f, 0}, true);
  t.addComponent<ContactProbe>();
  engine.frame(0.02);
  EXPECT_EQ(takeLog().size(), 2u);
  t.setActive(false);
  for (int i = 0; i < 5; ++i) engine.frame(0.02);
  t.transform().setPosition({5, 0, 0});
  t.setActive(true);
  for (int i = 0; i < 5; ++i) engine.frame(0.02);
  EXPECT_TRUE(takeLog().empty());
  engine.scene().destroy(&box);
  engine.frame(0.02);
  EXPECT_TRUE(takeLog().empty());
}

TEST_F(PhysicsContactTest, SleepingBodiesMeetTriggersThatAppearOnThem) {
  TestContent content;
  Engine engine(content.path());
  engine.loadSceneNow(0);
  physics_test::boxObject("Ground", kNone, {0, -1});
  GameObject& crate = physics_test::boxObject("Crate", kDynamic, {0, 0.1f});
  crate.addComponent<ContactProbe>();
  for (int i = 0; i < 150; ++i) engine.frame(0.02);
  ASSERT_FALSE(crate.getComponent<Rigidbody2D>()->isAwake()) << "the crate came to rest";
  takeLog();

  // Placed by game code right after creation, and shown over the crate later.
  physics_test::boxObject("Placed", kNone, {0.2f, 0}, true);
  engine.frame(0.02);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"Crate enter Placed"}));
  for (int i = 0; i < 100; ++i) engine.frame(0.02);
  GameObject& shown = physics_test::boxObject("Shown", kNone, {-0.2f, 0}, true);
  shown.setActive(false);
  for (int i = 0; i < 100; ++i) engine.frame(0.02);
  ASSERT_FALSE(crate.getComponent<Rigidbody2D>()->isAwake());
  shown.setActive(true);
  engine.frame(0.02);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"Crate enter Shown"}));
}

TEST_F(PhysicsContactTest, InterfaceLayerCollidersMeetOnlyEachOther) {
  // Gem icons fly on the screen canvas in pixels and arrive at the gem counter icon.
  TestContent content(R"({"objects": [
      {"name": "Counter", "tag": "2dgem", "layer": 5, "position": [900, 1800],
       "components": [{"class": "BoxCollider2D", "isTrigger": true, "size": [80, 80]}, {"class": "ContactProbe"}]},
      {"name": "WorldThing", "position": [900, 1800],
       "components": [{"class": "Rigidbody2D", "bodyType": "kinematic"},
                      {"class": "BoxCollider2D", "size": [80, 80]}, {"class": "ContactProbe"}]},
      {"name": "Icon", "layer": 5, "position": [100, 100],
       "components": [{"class": "BoxCollider2D", "size": [60, 60]}, {"class": "ContactProbe"}]}]})",
                      "", kNoGravity);
  Engine engine(content.path());
  engine.loadSceneNow(0);
  engine.frame(0.02);
  EXPECT_TRUE(takeLog().empty()) << "the interface counter ignores the world object at the same place";
  GameObject* icon = engine.scene().find("Icon");
  for (int i = 0; i < 40 && physics_test::contactLog().empty(); ++i) {
    icon->transform().setPosition(lerp(icon->transform().position(), {900, 1800, 0}, 0.2f));
    engine.frame(0.02);
  }
  auto log = takeLog();
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (std::vector<std::string>{"Counter enter Icon", "Icon enter Counter"}));
}

TEST_F(PhysicsContactTest, CollisionTellsTheImpactPointAndVelocity) {
  TestContent content(R"({"objects": []})", "", kNoGravity);
  Engine engine(content.path());
  engine.loadSceneNow(0);
  physics_test::boxObject("Ground", kNone, {0, 0});
  GameObject& ball = physics_test::boxObject("Ball", kDynamic, {0, 3});
  struct Impact : Behaviour {
    Contact2D seen;
    int count = 0;
    void OnCollisionEnter2D(const Contact2D& c) override {
      seen = c;
      ++count;
    }
  };
  if (!Registry::instance().find("ImpactProbe")) Registry::instance().add<Impact>("ImpactProbe");
  auto* impact = ball.addComponent<Impact>();
  ball.getComponent<Rigidbody2D>()->setVelocity({0, -4});
  for (int i = 0; i < 60; ++i) engine.frame(0.02);
  ASSERT_EQ(impact->count, 1);
  EXPECT_EQ(impact->seen.other->name(), "Ground");
  EXPECT_NEAR(impact->seen.point.y, 0.5f, 0.05f);
  EXPECT_NEAR(impact->seen.relativeVelocity.y, 4, 0.1f) << "the ground approaches the falling ball at 4";
}

}  // namespace
