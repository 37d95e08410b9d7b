// The fragment burst and the explosion push.
#include <gtest/gtest.h>

#include <string>

#include "physics/PhysicsTestSupport.h"
#include "platform/fx/Fragments.h"
#include "platform/render/Sprite.h"
#include "support/TestContent.h"

using namespace eng;
using testing_support::TestContent;

namespace {

// Begins with a comma because it continues a list of JSON members. Without gravity, the velocities
// checked below come from bursts and pushes alone.
const char* kNoGravity = R"(, "gravity": 0)";

struct FragmentsTest : ::testing::Test {
  // Runs ahead of each test body, so registration is done before an engine loads a scene that
  // names component classes.
  void SetUp() override { physics_test::registerForTests(); }
};

TEST_F(FragmentsTest, BurstDetachesPreparedFragmentsAtTheirWorldPoseAlongTheObjectsUpAxis) {
  // Turned a quarter left, the object's up axis points to −x.
  TestContent content(R"({"objects": [
      {"name": "Cookie", "position": [2, 3], "rotation": 90, "scale": [2, 2, 1],
       "components": [{"class": "Fragmenter", "fragments": ["#a", "#b"]}],
       "children": [
         {"name": "A", "id": "a", "active": false, "position": [0.4, 0.4], "rotation": 10,
          "components": [{"class": "BoxCollider2D", "size": [0.3, 0.3]}, {"class": "Rigidbody2D", "mass": 2}]},
         {"name": "B", "id": "b", "active": false, "position": [-0.4, -0.4],
          "components": [{"class": "PolygonCollider2D", "points": [[0, 0], [0.3, 0], [0, 0.3]]},
                         {"class": "Rigidbody2D", "mass": 0.5}]}]}]})",
                      "", kNoGravity);
  Engine engine(content.path());
  engine.loadSceneNow(0);
  GameObject* cookie = engine.scene().find("Cookie");
  GameObject* a = cookie->findChild("A");
  GameObject* b = cookie->findChild("B");
  engine.frame(0.02);
  // The world pose has to be read while the fragments are still children, since the burst detaches
  // them. A's local (0.4, 0.4) is doubled, turned a quarter and moved to (1.2, 3.8); its turn is
  // 90 + 10 = 100 degrees.
  Vec3 aWorld = a->transform().position(), bWorld = b->transform().position();
  float aTurn = a->transform().rotation();
  Vec3 aScale = a->transform().lossyScale();

  cookie->getComponent<Fragmenter>()->explode();
  for (GameObject* f : {a, b}) {
    EXPECT_EQ(f->parent(), nullptr);
    EXPECT_TRUE(f->activeSelf());
    EXPECT_EQ(f->getComponent<Rigidbody2D>()->gravityScale(), Fragmenter::kGravityFactor);
  }
  // Detaching must turn the world pose into the fragment's own pose. Keeping the local values
  // instead would make A jump to (0.4, 0.4) and lose the cookie's turn and scale.
  EXPECT_NEAR(distance(a->transform().position(), aWorld), 0, 1e-4f);
  EXPECT_NEAR(distance(b->transform().position(), bWorld), 0, 1e-4f);
  EXPECT_NEAR(a->transform().rotation(), aTurn, 1e-4f);
  EXPECT_NEAR(distance(a->transform().lossyScale(), aScale), 0, 1e-4f);
  // An impulse of 12 along up: velocity 12 / mass towards −x.
  Vec2 va = a->getComponent<Rigidbody2D>()->velocity(), vb = b->getComponent<Rigidbody2D>()->velocity();
  EXPECT_NEAR(va.x, -6, 1e-3f);
  EXPECT_NEAR(va.y, 0, 1e-3f);
  // The impulse is the same for both fragments, so the lighter one flies faster: A with mass 2
  // gets 12 / 2 = 6, B with mass 0.5 gets 12 / 0.5 = 24.
  EXPECT_NEAR(vb.x, -24, 1e-3f);
  EXPECT_NEAR(vb.y, 0, 1e-3f);
  EXPECT_TRUE(cookie->activeSelf()) << "the object itself stays";

  engine.frame(0.02);
  // One step of 0.02 at speed 6 covers 0.12, just past the 0.1 asked for. This also shows that the
  // physics body started from the detached pose.
  EXPECT_LT(a->transform().position().x, aWorld.x - 0.1f) << "the fragment flies from where it was";
  EXPECT_NEAR(a->transform().position().y, aWorld.y, 1e-3f);

  // The fragments are no longer children, yet a second burst launches them again.
  cookie->getComponent<Fragmenter>()->explode();
  // The impulse adds to the motion the fragment already has: −6 from the first burst and −6 from
  // the second make −12.
  EXPECT_NEAR(a->getComponent<Rigidbody2D>()->velocity().x, -12, 1e-2f);
}

// Covers an object whose fragment list starts empty. The first burst at most builds the pieces and
// leaves them as hidden children; launching them takes a second burst.
TEST_F(FragmentsTest, WithNothingPreparedABurstOnlyPreparesWhenAllowed) {
  for (bool allowed : {false, true}) {
    SCOPED_TRACE(allowed ? "allowed" : "not allowed");
    TestContent content(std::string(R"({"objects": [
        {"name": "Box", "position": [0, 4], "rotation": 180,
         "components": [{"class": "SpriteRenderer", "size": [2, 1]},
                        {"class": "Fragmenter", "allowRuntimeFragmentation": )") +
                            (allowed ? "true" : "false") + "}]}]}",
                        "", kNoGravity);
    Engine engine(content.path());
    engine.loadSceneNow(0);
    GameObject* box = engine.scene().find("Box");
    auto* fragmenter = box->getComponent<Fragmenter>();
    // Same call in both passes. The outcome depends only on allowRuntimeFragmentation, as the
    // scenes are otherwise identical.
    fragmenter->explode();
    engine.frame(0.02);
    if (!allowed) {
      EXPECT_EQ(box->childCount(), 0u);
      EXPECT_TRUE(fragmenter->fragments.empty());
      continue;
    }
    ASSERT_GE(box->childCount(), 3u);
    // Each piece made at run time must be both a child of the box and an entry in the list,
    // because the next burst works from that list.
    EXPECT_EQ(fragmenter->fragments.size(), box->childCount());
    float area = 0;
    for (auto& f : fragmenter->fragments) {
      EXPECT_EQ(f->parent(), box) << "nothing launched yet";
      EXPECT_FALSE(f->activeSelf());
      // Asserted rather than expected, since the pointers are used right below and a missing
      // component would otherwise crash the test.
      ASSERT_NE(f->getComponent<PolygonCollider2D>(), nullptr);
      ASSERT_NE(f->getComponent<Rigidbody2D>(), nullptr);
      EXPECT_EQ(f->getComponent<Rigidbody2D>()->bodyType(), BodyType::Dynamic);
      ASSERT_NE(f->getComponent<SpriteRenderer>(), nullptr);
      const auto& p = f->getComponent<PolygonCollider2D>()->points();
      // Shoelace sum over all pieces in their local points; where a piece sits does not change its
      // area. The sign depends on the winding, so the total is compared by absolute value with the
      // sprite's 2 × 1.
      for (size_t i = 0; i < p.size(); ++i) {
        Vec2 u = p[i], v = p[(i + 1) % p.size()];
        area += 0.5f * (u.x * v.y - u.y * v.x);
      }
    }
    EXPECT_NEAR(std::fabs(area), 2.0f, 1e-3f) << "the pieces cover the sprite";
    // The list is filled now, so this burst detaches and launches the pieces instead of preparing
    // them.
    fragmenter->explode();
    for (auto& f : fragmenter->fragments) {
      EXPECT_EQ(f->parent(), nullptr);
      EXPECT_TRUE(f->activeSelf());
      // Upside down, the object's up axis points to −y.
      EXPECT_LT(f->getComponent<Rigidbody2D>()->velocity().y, -1);
    }
  }
}

// The bodies stand around (10, 0) at chosen distances: Near and hero at 1, Far at 2, Edge exactly
// at the radius of 3 and Outside at 5.
TEST_F(FragmentsTest, ExplosionPushThrowsBodiesAwayOneStepLater) {
  TestContent content(R"({"objects": [
      {"name": "Push", "components": [{"class": "ExplosionPush", "force": 10, "radius": 3}]},
      {"name": "Near", "position": [11, 0],
       "components": [{"class": "Rigidbody2D"}, {"class": "CircleCollider2D", "radius": 0.2}]},
      {"name": "Far", "position": [10, 2],
       "components": [{"class": "Rigidbody2D"}, {"class": "CircleCollider2D", "radius": 0.2}]},
      {"name": "hero", "position": [9, 0],
       "components": [{"class": "Rigidbody2D"}, {"class": "CircleCollider2D", "radius": 0.2}]},
      {"name": "Edge", "position": [10, -3],
       "components": [{"class": "Rigidbody2D"}, {"class": "CircleCollider2D", "radius": 0.2}]},
      {"name": "Outside", "position": [15, 0],
       "components": [{"class": "Rigidbody2D"}, {"class": "CircleCollider2D", "radius": 0.2}]}]})",
                      "", kNoGravity);
  Engine engine(content.path());
  engine.loadSceneNow(0);
  // Looks the object up and reads its velocity anew on each call, so results from before and after
  // a frame can be compared. The name must belong to an object with a Rigidbody2D.
  auto velocity = [&](const char* name) { return engine.scene().find(name)->getComponent<Rigidbody2D>()->velocity(); };
  engine.frame(0.02);
  // The call itself only moves the Push object to the given point; bodies feel the push in the
  // second frame after it.
  engine.scene().findObjectOfType<ExplosionPush>()->doExplosion({10, 0, 0});
  EXPECT_EQ(engine.scene().find("Push")->transform().position(), (Vec3{10, 0, 0}));
  engine.frame(0.02);
  EXPECT_EQ(velocity("Near"), (Vec2{0, 0})) << "nothing yet: the push comes one step later";
  engine.frame(0.02);
  Vec2 near = velocity("Near"), far = velocity("Far");
  EXPECT_GT(near.x, 0);
  EXPECT_NEAR(near.y, 0, 1e-4f);
  EXPECT_GT(far.y, 0);
  EXPECT_NEAR(far.x, 0, 1e-4f);
  // Distance is measured to the body's position, not to the near edge of its collider: 10 · (1 −
  // 1/3) is about 6.67, while the edge at 0.8 would give about 7.33.
  EXPECT_NEAR(near.length(), 10 * (1 - 1.0f / 3), 0.05f) << "strength falls linearly with distance";
  EXPECT_NEAR(far.length(), 10 * (1 - 2.0f / 3), 0.05f);
  // It stands as close as Near and would otherwise get the same speed towards −x, so this shows
  // that the push leaves this object out.
  EXPECT_EQ(velocity("hero"), (Vec2{0, 0}));
  EXPECT_EQ(velocity("Edge"), (Vec2{0, 0})) << "at the radius the push has faded to nothing";
  // At distance 5 the linear formula would turn negative, 10 · (1 − 5/3), and pull the body
  // inwards, so the push has to stop at the radius.
  EXPECT_EQ(velocity("Outside"), (Vec2{0, 0}));
  engine.frame(0.02);
  // A push repeated in each step would bring Near to about 13.3 here.
  EXPECT_NEAR(velocity("Near").length(), near.length(), 1e-3f) << "one push per explosion";
}

TEST_F(FragmentsTest, UpliftAddsAnUpwardPush) {
  TestContent content(R"({"objects": [
      {"name": "Push", "components": [{"class": "ExplosionPush", "force": 10, "radius": 4, "upliftModifier": 0.5}]},
      {"name": "Side", "position": [2, 0], "components": [{"class": "Rigidbody2D"}, {"class": "BoxCollider2D"}]}]})",
                      "", kNoGravity);
  Engine engine(content.path());
  engine.loadSceneNow(0);
  engine.scene().findObjectOfType<ExplosionPush>()->doExplosion({0, 0, 0});
  engine.frame(0.02);
  // The second frame is needed because the push waits one step after the explosion.
  engine.frame(0.02);
  Vec2 v = engine.scene().find("Side")->getComponent<Rigidbody2D>()->velocity();
  EXPECT_GT(v.x, 0);
  // Side is level with the explosion, so a plain push would be purely sideways; the upward part
  // comes from upliftModifier.
  EXPECT_GT(v.y, 0);
}

}  // namespace
