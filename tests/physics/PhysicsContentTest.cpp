// Physics components from content and templates, and the point queries taps rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "physics/PhysicsTestSupport.h"
#include "support/TestContent.h"

using namespace eng;
using testing_support::TestContent;

namespace {

// Checks physics components against JSON content: a test writes a small content folder through
// TestContent, builds an Engine on it, loads a scene with loadSceneNow and then reads the
// components or queries the physics world. SetUp registers the component classes first, since the
// content names them by class string. Broken content is checked through the error that
// sceneLoadError hands back, or through the Engine constructor throwing when the settings are at
// fault. The last test runs on the project's own content folder instead and judges where many
// bodies end up after ten simulated seconds.
struct PhysicsContentTest : ::testing::Test {
  // registerForTests looks ContactProbe up before adding it, so running this ahead of each test
  // does not add it twice.
  void SetUp() override { physics_test::registerForTests(); }
};

// Two copies are made from one prototype, so the loop checks that copying keeps the values and not
// just that parsing reads them.
TEST_F(PhysicsContentTest, FieldsLoadAndSurviveTemplateCopies) {
  // The last argument starts with a comma because it continues a JSON object that already has
  // members.
  TestContent content(R"({"objects": [
      {"name": "Anchor", "id": "anchor", "components": [{"class": "Rigidbody2D", "bodyType": "static"}]}]})",
                      "", R"(, "gravity": [1, -2])");
  content.write("templates/obstacles/crate.json", R"({"name": "Crate",
      "components": [
        {"class": "Rigidbody2D", "bodyType": "kinematic", "gravityScale": 0.5, "mass": 3, "linearDrag": 0.25,
         "angularDrag": 0.75, "simulated": false, "fixedRotation": true},
        {"class": "BoxCollider2D", "isTrigger": true, "offset": [0.5, 0], "size": [2, 1], "friction": 0.1,
         "bounciness": 0.6, "density": 2},
        {"class": "HingeJoint2D", "anchor": [0, 1], "connectedAnchor": [3, 4], "useLimits": true,
         "lowerAngle": -30, "upperAngle": 45}],
      "children": [
        {"name": "Lid", "components": [{"class": "CircleCollider2D", "radius": 0.25},
                                       {"class": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]}]}]})");
  Engine engine(content.path());
  engine.loadSceneNow(0);
  EXPECT_EQ(physics::gravity(), (Vec2{1, -2}));
  // A template is asked for by its path below templates/ without the extension:
  // templates/obstacles/crate.json becomes obstacles/crate.
  GameObject& proto = engine.content().prototype("obstacles/crate");
  GameObject& a = engine.scene().instantiate(proto, {1, 1, 0}, 0);
  GameObject& b = engine.scene().instantiate(proto, {5, 1, 0}, 0);
  for (GameObject* o : {&a, &b}) {
    auto* rb = o->getComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), BodyType::Kinematic);
    EXPECT_EQ(rb->gravityScale(), 0.5f);
    EXPECT_EQ(rb->mass(), 3);
    EXPECT_EQ(rb->linearDrag(), 0.25f);
    EXPECT_EQ(rb->angularDrag(), 0.75f);
    EXPECT_FALSE(rb->simulated());
    EXPECT_TRUE(rb->fixedRotation());
    EXPECT_FALSE(rb->inWorld()) << "not simulated";
    auto* box = o->getComponent<BoxCollider2D>();
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->offset(), (Vec2{0.5f, 0}));
    EXPECT_EQ(box->size(), (Vec2{2, 1}));
    // 0.1 and 0.6 have no exact binary form, so the expected values must be float literals;
    // comparing with the double 0.1 would fail even after a correct load.
    EXPECT_EQ(box->friction(), 0.1f);
    EXPECT_EQ(box->bounciness(), 0.6f);
    EXPECT_EQ(box->density(), 2);
    auto* hinge = o->getComponent<HingeJoint2D>();
    EXPECT_EQ(hinge->anchor(), (Vec2{0, 1}));
    EXPECT_EQ(hinge->connectedAnchor(), (Vec2{3, 4}));
    EXPECT_TRUE(hinge->useLimits());
    EXPECT_EQ(hinge->lowerAngle(), -30);
    EXPECT_EQ(hinge->upperAngle(), 45);
    GameObject* lid = o->findChild("Lid");
    EXPECT_EQ(lid->getComponent<CircleCollider2D>()->radius(), 0.25f);
    EXPECT_EQ(lid->getComponent<PolygonCollider2D>()->points().size(), 3u);
    // Lid has no body of its own, so its collider belongs to the parent's. Comparing with this
    // copy's rb also shows that the second copy's lid does not point at the first copy's body.
    EXPECT_EQ(lid->getComponent<CircleCollider2D>()->attachedRigidbody(), rb);
  }
  // Copies are bodies of their own.
  a.getComponent<Rigidbody2D>()->setSimulated(true);
  // Switching on one copy must leave the other and the prototype out of the world; shared state
  // between them would show here.
  EXPECT_TRUE(a.getComponent<Rigidbody2D>()->inWorld());
  EXPECT_FALSE(b.getComponent<Rigidbody2D>()->inWorld());
  EXPECT_FALSE(proto.getComponent<Rigidbody2D>()->inWorld()) << "a template is never in the world";
}

TEST_F(PhysicsContentTest, BadFieldsNameTheirPlace) {
  struct Row {
    const char* component;
    const char* where;
  };
  // Three kinds of mistake: a name outside the known set, a number where a pair is expected, and a
  // reference that matches no object.
  const Row rows[] = {
      {R"({"class": "Rigidbody2D", "bodyType": "floating"})", "bodyType"},
      {R"({"class": "BoxCollider2D", "size": 2})", "size"},
      {R"({"class": "HingeJoint2D", "connectedBody": "#nowhere"})", "connectedBody"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.where);
    TestContent content(std::string(R"({"objects": [{"name": "X", "components": [)") + row.component + "]}]}");
    auto e = testing_support::sceneLoadError(content.path());
    // An assertion that stops the test, because the lines below dereference e.
    ASSERT_TRUE(e) << "loaded";
    EXPECT_EQ(e->file(), "scenes/a.json");
    EXPECT_NE(std::string(e->what()).find(row.where), std::string::npos) << e->what();
  }
  // Gravity belongs to the settings, not to a scene, so the error already comes while the Engine
  // is built; the scene itself is valid and empty.
  TestContent badGravity(R"({"objects": []})", "", R"(, "gravity": "down")");
  EXPECT_THROW(Engine{badGravity.path()}, ContentError);
}

// All five objects sit at the origin, so a query there tells apart what counts: Hidden is inactive
// and Off has a disabled collider, so both are left out, while the trigger on Front is found like
// a solid collider.
TEST_F(PhysicsContentTest, PointQueriesFindLiveCollidersTopmostFirst) {
  TestContent content(R"({"objects": [
      {"name": "Back", "components": [{"class": "BoxCollider2D", "size": [4, 4]}]},
      {"name": "Front", "components": [{"class": "CircleCollider2D", "isTrigger": true, "radius": 1}]},
      {"name": "Hidden", "active": false, "components": [{"class": "BoxCollider2D"}]},
      {"name": "Off", "components": [{"class": "BoxCollider2D", "enabled": false}]},
      {"name": "Icon", "layer": 5, "components": [{"class": "BoxCollider2D"}]}]})");
  Engine engine(content.path());
  engine.loadSceneNow(0);
  auto names = [](const std::vector<Collider2D*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->gameObject().name());
    return out;
  };
  EXPECT_EQ(names(physics::overlapPointAll({0, 0})), (std::vector<std::string>{"Icon", "Front", "Back"}));
  // The mask has one bit per layer; clearing the interface bit drops Icon, which is on that layer.
  EXPECT_EQ(names(physics::overlapPointAll({0, 0}, ~(1u << GameObject::kInterfaceLayer))),
            (std::vector<std::string>{"Front", "Back"}));
  EXPECT_EQ(physics::overlapPoint({0, 0}, 1u << GameObject::kInterfaceLayer)->gameObject().name(), "Icon");
  // (1.5, 1.5) is about 2.12 from the centre, outside Front's radius of 1 but inside Back, which
  // reaches 2 each way. (3, 3) is outside them all.
  EXPECT_EQ(physics::overlapPoint({1.5f, 1.5f})->gameObject().name(), "Back");
  EXPECT_EQ(physics::overlapPoint({3, 3}), nullptr);

  // A collider placed by game code this frame is found at once.
  GameObject* back = engine.scene().find("Back");
  back->transform().setPosition({10, 0, 0});
  // No frame runs between the move and the query. Back now covers x 8 to 12, so it no longer
  // answers at the origin either.
  EXPECT_EQ(physics::overlapPoint({10, 1.5f})->gameObject().name(), "Back");
  engine.scene().find("Front")->getComponent<CircleCollider2D>()->setEnabled(false);
  EXPECT_EQ(names(physics::overlapPointAll({0, 0})), (std::vector<std::string>{"Icon"}));
  // The roots include inactive objects, which is how Hidden can be reached while it is switched
  // off.
  for (auto& root : engine.scene().roots())
    if (root->name() == "Hidden") root->setActive(true);
  EXPECT_EQ(names(physics::overlapPointAll({0, 0})), (std::vector<std::string>{"Icon", "Hidden"}));
}

}  // namespace

// A scene file may keep every body awake ("sleeping": false); scenes that do not say so let resting
// bodies sleep, also when they follow one that did.
TEST_F(PhysicsContentTest, ASceneFileSaysWhetherBodiesMaySleep) {
  // The tail that completes a row's head, closing the array and the object. The ground's top is at
  // -1 + 0.5 = -0.5, so the crate, 0.25 from centre to edge, rests near -0.25, just under the -0.2
  // tested below.
  const std::string crate = R"(
      {"name": "Ground", "position": [0, -1], "components": [{"class": "BoxCollider2D", "size": [10, 1]}]},
      {"name": "Crate", "position": [0, 0.1],
       "components": [{"class": "Rigidbody2D"}, {"class": "BoxCollider2D", "size": [0.5, 0.5]}]}]})";
  struct Row {
    std::string head;
    bool awake;
  };
  for (const Row& row : {Row{R"({"objects": [)", false}, Row{R"({"sleeping": true, "objects": [)", false},
                         Row{R"({"sleeping": false, "objects": [)", true}}) {
    SCOPED_TRACE(row.head);
    // Scene 0 forbids sleeping and is loaded first, so a row that leaves the setting out passes
    // only if loading scene 1 does not inherit it.
    TestContent content(R"({"sleeping": false, "objects": []})", row.head + crate);
    Engine engine(content.path());
    engine.loadSceneNow(0);
    engine.loadSceneNow(1);
    // 200 frames of 0.02 are 4 seconds, time for the short fall and for a resting body to fall
    // asleep where it may.
    for (int i = 0; i < 200; ++i) engine.frame(0.02);
    GameObject* o = engine.scene().find("Crate");
    ASSERT_TRUE(o);
    EXPECT_LT(o->transform().position().y, -0.2f) << "it came to rest on the ground";
    EXPECT_EQ(o->getComponent<Rigidbody2D>()->isAwake(), row.awake);
  }
  TestContent bad(R"({"sleeping": "no", "objects": []})");
  auto e = testing_support::sceneLoadError(bad.path());
  ASSERT_TRUE(e);
  EXPECT_NE(std::string(e->what()).find("sleeping"), std::string::npos) << e->what();
}

// The benchmark's scene from the real content: rows of circles and boxes fall into the closed box and
// stay in it, every one of them awake.
TEST_F(PhysicsContentTest, TheBenchSceneKeepsItsBodiesInTheBoxAndAwake) {
  Engine engine(BRIVOLT_CONTENT_DIR);
  int index = -1;
  // Looked up by file name, so the test does not depend on the order in which scenes are listed.
  for (size_t i = 0; i < engine.content().sceneCount(); ++i)
    if (engine.content().sceneFile(static_cast<int>(i)) == "scenes/bench.json") index = static_cast<int>(i);
  ASSERT_GE(index, 0) << "the bench scene is listed";
  engine.loadSceneNow(index);
  std::vector<GameObject*> bodies;
  // 68 bodies make 4 rows of 17. As 17 is odd, circles and boxes alternate along a row and also
  // from one row to the next.
  for (int i = 0; i < 68; ++i) {
    int row = i / 17, column = i % 17;
    // Odd rows are shifted by half a step of 0.31. The rightmost start is -2.6 + 16 × 0.31 + 0.155
    // = 2.515 and the highest 0.2 + 3 × 0.31 = 1.13, both within the limits checked at the end.
    Vec3 at{-2.6f + 0.31f * column + (row % 2 ? 0.155f : 0.0f), 0.2f + 0.31f * row, 0};
    bodies.push_back(
        &engine.scene().instantiate(engine.content().prototype(i % 2 ? "bench/box" : "bench/circle"), at, 0));
  }
  for (int i = 0; i < 500; ++i) engine.frame(0.02);
  for (GameObject* b : bodies) {
    Vec3 p = b->transform().position();
    // A position that became NaN fails here too, since its comparisons are false.
    EXPECT_TRUE(std::fabs(p.x) < 2.8f && p.y > 0 && p.y < 1.3f) << b->name() << " at " << p.x << ", " << p.y;
    EXPECT_TRUE(b->getComponent<Rigidbody2D>()->isAwake()) << b->name();
  }
}
