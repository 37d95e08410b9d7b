// Bodies in motion: kinematic pushes, hinges, gravity factors, time scale, and transforms kept in step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "physics/PhysicsTestSupport.h"
#include "platform/scene/Registry.h"
#include "support/TestContent.h"

using namespace eng;
using testing_support::TestContent;

namespace {

// Starts with a comma because it is spliced in after other members of a JSON object.
const char* kNoGravity = R"(, "gravity": 0)";

// SetUp runs before each test body, so the registration is repeated for every test in the process.
struct BodyMotionTest : ::testing::Test {
  void SetUp() override { physics_test::registerForTests(); }
};

// Moves its kinematic body a fixed distance along x every physics step, the way a dragged shield moves.
class Pusher : public Behaviour {
 public:
  // One step's distance, not a speed: 0.05 per 0.02 s step comes to 2.5 units a second.
  float stepX = 0.05f;
  // Each target is measured from the body's own position, so the steps add up. The object must
  // also carry a Rigidbody2D, as the pointer is used without a check.
  void FixedUpdate() override {
    auto* body = gameObject().getComponent<Rigidbody2D>();
    body->movePosition(body->position() + Vec2{stepX, 0});
  }
};

TEST_F(BodyMotionTest, KinematicMovedByMovePositionPushesADynamicBox) {
  // The registry is a singleton that outlives the test, so a repeated run in one process must not
  // add the class a second time.
  if (!Registry::instance().find("Pusher")) Registry::instance().add<Pusher>("Pusher").field("stepX", &Pusher::stepX);
  TestContent content(R"({"objects": [
      {"name": "Shield", "position": [0, 0],
       "components": [{"class": "Rigidbody2D", "bodyType": "kinematic"}, {"class": "BoxCollider2D"},
                      {"class": "Pusher", "stepX": 0.05}]},
      {"name": "Box", "position": [2, 0],
       "components": [{"class": "Rigidbody2D"}, {"class": "BoxCollider2D"}]}]})",
                      "", kNoGravity);
  Engine engine(content.path());
  engine.loadSceneNow(0);
  // One physics step per frame: 60 steps of 0.05 take the shield from 0 to 3.0, through the box's
  // starting place at 2.
  for (int i = 0; i < 60; ++i) engine.frame(0.02);
  GameObject* shield = engine.scene().find("Shield");
  GameObject* box = engine.scene().find("Box");
  EXPECT_NEAR(shield->transform().position().x, 3.0f, 1e-3f) << "the shield ends exactly where it was moved";
  // Unit boxes that just touch have their centres 1 apart; 0.95 leaves a little room for the
  // solver letting them sink into each other.
  EXPECT_GT(box->transform().position().x, shield->transform().position().x + 0.95f) << "the box was pushed ahead";
  EXPECT_NEAR(box->transform().position().y, 0, 0.05f);
  EXPECT_NEAR(shield->getComponent<Rigidbody2D>()->velocity().x, 0, 1e-4f)
      << "a move leaves no velocity behind on the kinematic body";
}

TEST_F(BodyMotionTest, MoveRotationTurnsTheShortWayAndBodiesAddedLaterTakeOverColliders) {
  TestContent content(R"({"objects": []})", "", kNoGravity);
  Engine engine(content.path());
  engine.loadSceneNow(0);
  GameObject& bar = physics_test::boxObject("Bar", BodyType::Kinematic, {0, 0});
  auto* body = bar.getComponent<Rigidbody2D>();
  // From 0, a turn to 350 is 10 degrees backwards the short way. The body therefore reads -10
  // afterwards, not 350, and a single step completes the move.
  body->moveRotation(350);
  engine.frame(0.02);
  EXPECT_NEAR(body->rotation(), -10, 1e-3f);
  EXPECT_NEAR(bar.transform().rotation(), -10, 1e-3f);

  // A collider without a body is fixed; once a body is added to its object it falls with it.
  TestContent falling;
  // The first engine is still alive here. boxObject takes no engine argument, so the test relies
  // on new objects landing in the scene of the engine made last.
  Engine engine2(falling.path());
  engine2.loadSceneNow(0);
  GameObject& rock = physics_test::boxObject("Rock", std::nullopt, {0, 0});
  engine2.frame(0.02);
  EXPECT_EQ(rock.getComponent<BoxCollider2D>()->attachedRigidbody(), nullptr);
  auto* added = rock.addComponent<Rigidbody2D>();
  // Checked before any frame runs: the collider has to know its new body as soon as the component
  // is added.
  EXPECT_EQ(rock.getComponent<BoxCollider2D>()->attachedRigidbody(), added);
  // Ten steps are 0.2 s, a free fall of about 0.2 units, well past the 0.05 asked for below.
  for (int i = 0; i < 10; ++i) engine2.frame(0.02);
  EXPECT_LT(rock.transform().position().y, -0.05f);
  EXPECT_TRUE(rock.getComponent<BoxCollider2D>()->inWorld());
}

TEST_F(BodyMotionTest, HingeHoldsItsBodyUntilSwitchedOff) {
  // The swing's anchor (-1, 0) seen from its centre (1, 5) is the world point (0, 5), the frame's
  // centre. The lamp names no connected body, so its connectedAnchor is a point in the world, and
  // as that is the lamp's own centre it has no arm to swing on.
  TestContent content(R"({"objects": [
      {"name": "Frame", "id": "frame", "position": [0, 5],
       "components": [{"class": "Rigidbody2D", "bodyType": "static"}]},
      {"name": "Swing", "position": [1, 5],
       "components": [{"class": "Rigidbody2D"}, {"class": "BoxCollider2D", "size": [1, 0.2]},
                      {"class": "HingeJoint2D", "connectedBody": "#frame", "anchor": [-1, 0]}]},
      {"name": "Lamp", "position": [-4, 3],
       "components": [{"class": "Rigidbody2D"}, {"class": "CircleCollider2D"},
                      {"class": "HingeJoint2D", "connectedAnchor": [-4, 3]}]}]})");
  Engine engine(content.path());
  engine.loadSceneNow(0);
  GameObject* swing = engine.scene().find("Swing");
  GameObject* lamp = engine.scene().find("Lamp");
  // The minimum is kept over all frames because within one second the swing can pass its lowest
  // point and climb again, so its final height would prove little.
  float lowest = 5;
  for (int i = 0; i < 50; ++i) {
    engine.frame(0.02);
    lowest = std::min(lowest, swing->transform().position().y);
    // The swing turns about its hinge at the frame; its pinned point stays where it was.
    Vec3 pin = swing->transform().transformPoint({-1, 0, 0});
    ASSERT_NEAR(pin.x, 0, 0.02f);
    ASSERT_NEAR(pin.y, 5, 0.02f);
  }
  // The arm is 1 unit long, so the centre can get no lower than about 4; 4.2 means it came close
  // to hanging straight down.
  EXPECT_LT(lowest, 4.2f) << "it swung down";
  EXPECT_NEAR(lamp->transform().position().y, 3, 0.02f) << "pinned to the world at its centre";

  lamp->getComponent<HingeJoint2D>()->setEnabled(false);
  for (int i = 0; i < 50; ++i) engine.frame(0.02);
  // One second of free fall is about 4.9 units, so a drop of more than 4 leaves no room for a
  // joint that still holds.
  EXPECT_LT(lamp->transform().position().y, 3 - 4.0f) << "a hinge switched off lets its body fall";
  // The lamp is now far from its anchor. Only the joint's existence is checked after the frame,
  // not where the lamp ends up.
  lamp->getComponent<HingeJoint2D>()->setEnabled(true);
  engine.frame(0.02);
  EXPECT_TRUE(lamp->getComponent<HingeJoint2D>()->formed());
}

TEST_F(BodyMotionTest, GravityFactorScalesTheFall) {
  // Height after one second of falling from 0 with a gravity factor.
  auto fall = [](float factor) {
    // Content and engine are built anew on every call, so no fall inherits speed or position from
    // an earlier one.
    TestContent content;
    Engine engine(content.path());
    engine.loadSceneNow(0);
    GameObject& ball = physics_test::boxObject("Ball", BodyType::Dynamic, {0, 0});
    ball.getComponent<Rigidbody2D>()->setGravityScale(factor);
    for (int i = 0; i < 50; ++i) engine.frame(0.02);
    return ball.transform().position().y;
  };
  float unit = fall(1);
  // The exact fall is 4.905. Stepping only approximates it: with velocity updated before position
  // once per 0.02 s step, the sum is about 5.00, which the 0.15 tolerance still admits.
  EXPECT_NEAR(unit, -0.5f * 9.81f, 0.15f);
  struct Row {
    float factor;
    const char* meaning;
  };
  for (Row row : {Row{-1, "rises as fast as it would fall"}, Row{0, "floats"}, Row{2.5f, "falls faster"}}) {
    SCOPED_TRACE(row.meaning);
    // Compared with the measured fall at factor 1 rather than with the formula, so the stepping
    // error cancels out and the tolerance can be far tighter.
    EXPECT_NEAR(fall(row.factor), row.factor * unit, 1e-3f);
  }
}

TEST_F(BodyMotionTest, ABodyAsleepWakesWhenItsGravityFactorOrKindChanges) {
  // Blocks held still until the shield's touch gives them gravity or makes them dynamic have long
  // been asleep by then; Box2D alone would leave them hanging.
  struct Row {
    const char* change;
    BodyType kind;
    float factor;
    // A plain function pointer is enough here because the lambdas in the table capture nothing.
    void (*apply)(Rigidbody2D&);
  };
  // Both rows start motionless for different reasons: the first body has no gravity, while the
  // second has factor 1 but is kinematic, which gravity does not move.
  for (Row row : {Row{"gravity factor 0 to 1", BodyType::Dynamic, 0, [](Rigidbody2D& b) { b.setGravityScale(1); }},
                  Row{"kinematic to dynamic", BodyType::Kinematic, 1,
                      [](Rigidbody2D& b) { b.setBodyType(BodyType::Dynamic); }}}) {
    SCOPED_TRACE(row.change);
    TestContent content;
    Engine engine(content.path());
    engine.loadSceneNow(0);
    GameObject& block = physics_test::boxObject("Block", row.kind, {0, 0});
    auto& body = *block.getComponent<Rigidbody2D>();
    body.setGravityScale(row.factor);
    // Two seconds at rest, well beyond the half second a body needs to fall asleep.
    for (int i = 0; i < 100; ++i) engine.frame(0.02);
    ASSERT_FALSE(body.isAwake()) << "the still block went to sleep";
    row.apply(body);
    for (int i = 0; i < 25; ++i) engine.frame(0.02);
    // Half a second of falling covers about 1.2 units, while a body left asleep would still be at
    // 0.
    EXPECT_LT(block.transform().position().y, -0.5f);
  }
}

TEST_F(BodyMotionTest, TimeScaleSlowsAndStopsTheWorld) {
  struct Row {
    float scale;
    // For example, 50 frames of 0.02 s at scale 0.3 make 0.3 s of simulated time, hence 0.3 units.
    float displacement;  // over one second of real time at 1 unit per second
  };
  for (Row row : {Row{1, 1}, Row{0.3f, 0.3f}, Row{0, 0}}) {
    SCOPED_TRACE(row.scale);
    TestContent content;
    Engine engine(content.path());
    engine.loadSceneNow(0);
    GameObject& ball = physics_test::boxObject("Ball", BodyType::Dynamic, {0, 0});
    // The rock keeps its gravity so that a stopped world can be told from one with nothing to
    // move. It stands 5 units off, out of the ball's way.
    GameObject& rock = physics_test::boxObject("Rock", BodyType::Dynamic, {5, 0});
    ball.getComponent<Rigidbody2D>()->setGravityScale(0);
    ball.getComponent<Rigidbody2D>()->setVelocity({1, 0});
    engine.time().setTimeScale(row.scale);
    for (int i = 0; i < 50; ++i) engine.frame(0.02);
    EXPECT_NEAR(ball.transform().position().x, row.displacement, 1e-4f);
    if (row.scale == 0) {
      EXPECT_EQ(rock.transform().position().y, 0) << "nothing falls at time scale 0";
    }
  }
}

TEST_F(BodyMotionTest, TransformWritesReachBodiesBeforeTheNextStep) {
  TestContent content(R"({"objects": []})", "", kNoGravity);
  Engine engine(content.path());
  engine.loadSceneNow(0);
  GameObject& ball = physics_test::boxObject("Ball", BodyType::Dynamic, {0, 0});
  auto* body = ball.getComponent<Rigidbody2D>();
  body->setVelocity({1, 0});
  engine.frame(0.02);

  ball.transform().setPosition({10, -3, 2});
  ball.transform().setRotation(30);
  engine.frame(0.02);
  // The new x of 10 plus one step at 1 unit a second gives 10.02; a reset velocity would leave it
  // at 10.
  EXPECT_NEAR(body->position().x, 10.02f, 1e-4f) << "teleported, velocity kept";
  EXPECT_NEAR(body->position().y, -3, 1e-4f);
  EXPECT_NEAR(body->rotation(), 30, 1e-3f);
  EXPECT_EQ(ball.transform().position().z, 2) << "depth is left alone";

  // Scale written by game code reaches the shapes; scaled to nothing, the shape goes away safely.
  auto* box = ball.getComponent<BoxCollider2D>();
  // The centre is at 10.02, so the point is 0.98 away, beyond even the corner of a turned unit box
  // (0.71). At scale 3 the half width is 1.5 and covers it. No frame runs between the write and
  // the second query, so the query itself must see the new scale.
  EXPECT_FALSE(box->overlapPoint({11.0f, -3}));
  ball.transform().setLocalScale({3, 3, 1});
  EXPECT_TRUE(box->overlapPoint({11.0f, -3}));
  for (float s : {0.0f, 1e-6f, 0.001f}) {
    SCOPED_TRACE(s);
    ball.transform().setLocalScale({s, s, 1});
    engine.frame(0.02);
    EXPECT_FALSE(box->inWorld());
    EXPECT_EQ(physics::overlapPoint(ball.transform().position().xy()), nullptr);
  }
  // Losing the shape must not be final: a usable scale brings it back into the world.
  ball.transform().setLocalScale({1, 1, 1});
  engine.frame(0.02);
  EXPECT_TRUE(box->inWorld());
}

TEST_F(BodyMotionTest, ALayerChangedBetweenStepsReachesTheBodysShapes) {
  // A box resting on a floor; then game code changes only its layer (to the interface's, whose colliders meet only
  // their own): it drops through the floor.
  TestContent content(R"({"objects": []})");
  Engine engine(content.path());
  engine.loadSceneNow(0);
  GameObject& floor = physics_test::boxObject("Floor", std::nullopt, {0, 0});
  // The floor's top is at 0.5, exactly where the box's underside starts, so the box rests from the
  // first step.
  floor.transform().setLocalScale({10, 1, 1});
  GameObject& box = physics_test::boxObject("Box", BodyType::Dynamic, {0, 1});
  for (int i = 0; i < 10; ++i) engine.frame(0.02);  // awake still: sleep comes after half a second at rest
  EXPECT_NEAR(box.transform().position().y, 1, 0.05f) << "resting on the floor";
  box.setLayer(GameObject::kInterfaceLayer);
  for (int i = 0; i < 25; ++i) engine.frame(0.02);
  // Half a second of free fall takes the box from 1 to roughly -0.25, below the floor's centre,
  // where a box still held up could not be.
  EXPECT_LT(box.transform().position().y, 0) << "fell through it";
}

TEST_F(BodyMotionTest, PosesGoBackThroughParentTransformsAndChildCollidersRideTheirBody) {
  TestContent content(R"({"objects": [
      {"name": "Section", "position": [10, 5], "rotation": 90, "scale": [2, 2, 1], "children": [
        {"name": "Crate", "position": [1, 0],
         "components": [{"class": "Rigidbody2D"}],
         "children": [
           {"name": "Left", "position": [-0.5, 0],
            "components": [{"class": "BoxCollider2D", "size": [0.5, 0.5]}]},
           {"name": "Right", "position": [0.5, 0],
            "components": [{"class": "BoxCollider2D", "size": [0.5, 0.5]}]}]}]}]})");
  Engine engine(content.path());
  engine.loadSceneNow(0);
  GameObject* section = engine.scene().find("Section");
  GameObject* crate = engine.scene().find("Crate");
  auto* body = crate->getComponent<Rigidbody2D>();
  EXPECT_EQ(engine.scene().find("Section/Crate/Left")->getComponent<BoxCollider2D>()->attachedRigidbody(), body);
  Vec3 start = crate->transform().position();
  // The local (1, 0) is doubled to (2, 0), turned by 90 degrees to (0, 2) and added to (10, 5),
  // which gives (10, 7).
  EXPECT_NEAR(start.x, 10, 1e-4f);
  EXPECT_NEAR(start.y, 7, 1e-4f);
  for (int i = 0; i < 25; ++i) engine.frame(0.02);
  Vec3 now = crate->transform().position();
  EXPECT_NEAR(now.x, body->position().x, 1e-4f);
  EXPECT_NEAR(now.y, body->position().y, 1e-4f);
  EXPECT_LT(now.y, start.y - 1) << "it fell in world space";
  EXPECT_EQ(section->transform().position(), (Vec3{10, 5, 0})) << "the parent stays";
  // The children's colliders fell with the body: the right one sits 2 units (scaled) away.
  Vec2 right = engine.scene().find("Section/Crate/Right")->transform().position().xy();
  EXPECT_TRUE(physics::overlapPoint(right) != nullptr);
  // The crate has no collider of its own, so the hit is a child's collider, and it must report the
  // body of its parent.
  EXPECT_EQ(physics::overlapPoint(right)->attachedRigidbody(), body);
}

TEST_F(BodyMotionTest, ABodyUnderParentsGoesWhereverTheyAreMovedOrPlaced) {
  // A kinematic body on an object two levels down, as an obstacle's blade under its section.
  TestContent content(R"({"objects": []})", "", kNoGravity);
  Engine engine(content.path());
  engine.loadSceneNow(0);
  GameObject& section = eng::scene().create("Section");
  GameObject& a = eng::scene().create("A", &section);
  a.transform().setLocalPosition({0, 0, 0});
  a.transform().setLocalPosition({-5, 0, 0});
  GameObject& b = eng::scene().create("B");
  b.transform().setLocalPosition({5, 0, 0});
  GameObject& blade = physics_test::boxObject("Blade", BodyType::Kinematic, {0, 0});
  blade.setParent(&a, false);
  // A local pose, kept from here on: every expected position below is this (0, 1) carried through
  // the parents of the moment.
  blade.transform().setLocalPosition({0, 1, 0});
  auto* body = blade.getComponent<Rigidbody2D>();
  struct Case {
    const char* what;
    std::function<void()> write;
    Vec2 expected;
    float degrees;
  };
  // The cases run in order on one scene, each starting from what the last one left. When the
  // section turns by 90 degrees, the blade's (-4, 1) within it becomes (-1, -4), and the section's
  // own (0, 2) brings that to (-1, -2).
  const Case cases[] = {
      {"placed", [] {}, {-5, 1}, 0},
      {"left alone", [] {}, {-5, 1}, 0},
      {"the parent moved",
       [&] {
         a.transform().setLocalPosition({-4, 0, 0});
       },
       {-4, 1},
       0},
      {"the grandparent moved",
       [&] {
         section.transform().setLocalPosition({0, 2, 0});
       },
       {-4, 3},
       0},
      {"the grandparent turned", [&] { section.transform().setLocalRotation(90); }, {-1, -2}, 90},
      {"moved to a parent written as often as its old chain",
       [&] {
         // Counting writes alone cannot tell the two places apart.
         while (b.transform().version() + 1 < a.transform().version() + section.transform().version())
           b.transform().setLocalPosition({5, 0, 0});
         // Passing false keeps the local pose, not the world one: b's (5, 0) plus (0, 1) gives (5,
         // 1), and the old section's turn is gone.
         blade.setParent(&b, false);
       },
       {5, 1},
       0},
      {"left alone again", [] {}, {5, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.write();
    // A single frame has to be enough, whichever link of the chain was written.
    engine.frame(0.02);
    EXPECT_NEAR(body->position().x, c.expected.x, 1e-4f);
    EXPECT_NEAR(body->position().y, c.expected.y, 1e-4f);
    EXPECT_NEAR(body->rotation(), c.degrees, 1e-3f);
  }
}

}  // namespace
