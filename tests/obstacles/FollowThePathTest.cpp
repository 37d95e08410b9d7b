// The path follower: what SetPath takes, how it moves each frame, where it ends, what stops it.
#include <gtest/gtest.h>

#include "obstacles/FollowThePath.h"
#include "obstacles/ObstacleTestSupport.h"

using eng::GameObject;
using eng::Ref;
using eng::Vec3;
using game::FollowThePath;
using testing_support::ObstacleWorld;

namespace {

// Markers A (0, 0), B (10, 0), C (10, 10), D back at A; the follower F starts far away.
constexpr const char* kScene = R"({"objects": [
    {"name": "A", "id": "a", "position": [0, 0]},
    {"name": "B", "id": "b", "position": [10, 0]},
    {"name": "C", "id": "c", "position": [10, 10]},
    {"name": "D", "id": "d", "position": [0, 0]},
    {"name": "F", "position": [-5, 7], "rotation": 33, "components": [{"class": "FollowThePath"}]}]})";

// Gives each test a fresh world with the follower already looked up. obj turns false once the
// object is destroyed, while f is a plain pointer into that object, so check obj before reading f
// after any frame that may end the path.
struct FollowerTest : ::testing::Test {
  ObstacleWorld world{kScene};
  FollowThePath* f = nullptr;
  Ref<GameObject> obj;
  void SetUp() override {
    world.start();
    obj = world.find("F");
    f = obj->getComponent<FollowThePath>();
  }
  // SetPath has to come last, since it takes the marker positions at that moment and places the
  // follower. The speed is in percent of the curve per second: 25 raises currentPathPercent by
  // 0.25 a second, whatever the length of the path.
  void setPath(std::initializer_list<const char*> markers, float speed, bool loop = false, bool rotate = false) {
    f->path.clear();
    for (auto* m : markers) f->path.emplace_back(world.find(m));
    f->speed = speed;
    f->loop = loop;
    f->rotationByPath = rotate;
    f->SetPath();
  }
  Vec3 pos() { return obj->transform().position(); }
};

TEST_F(FollowerTest, PlacedInContentWithoutAWaveItNeverMoves) {
  world.run(2);
  EXPECT_FALSE(f->movingIsActive);
  EXPECT_EQ(pos(), (Vec3{-5, 7, 0}));
  EXPECT_FLOAT_EQ(obj->transform().rotation(), 33);
}

TEST_F(FollowerTest, FewerThanTwoMarkersAreRefusedAndTheFollowerStaysIdle) {
  // Both refusals run on the same follower, so the second also shows that the first left nothing
  // behind.
  for (auto markers : {std::initializer_list<const char*>{}, std::initializer_list<const char*>{"B"}}) {
    setPath(markers, 10);
    world.run(1);
    EXPECT_FALSE(f->movingIsActive);
    EXPECT_EQ(pos(), (Vec3{-5, 7, 0}));
  }
}

TEST_F(FollowerTest, TwoMarkersGiveAStraightLineAtConstantSpeed) {
  setPath({"A", "B"}, 10);
  EXPECT_EQ(pos(), (Vec3{0, 0, 0})) << "SetPath starts on the first marker";
  EXPECT_FLOAT_EQ(obj->transform().rotation(), 0) << "without rotationByPath the rotation is reset";
  float lastX = 0;
  for (int i = 1; i <= 120; ++i) {
    world.frame(1.0 / 60);
    EXPECT_NEAR(pos().x, 10 * f->currentPathPercent, 1e-3);
    EXPECT_NEAR(pos().y, 0, 1e-4);
    // Ten units at 10% a second is 1 unit a second, or about 0.0167 a frame; 120 frames make the
    // 0.2 checked at the end.
    EXPECT_NEAR(pos().x - lastX, 10 * 0.1 / 60, 1e-4) << "frame " << i;
    lastX = pos().x;
  }
  EXPECT_NEAR(f->currentPathPercent, 0.2, 1e-4) << "speed 10 is 10% of the curve a second";
}

TEST_F(FollowerTest, MarkersMovedAfterSetPathChangeNothing) {
  setPath({"A", "B"}, 10);
  // If the marker were read again, the path would now run up the y axis and the follower would
  // leave y = 0.
  world.find("B")->transform().setPosition({0, 50, 0});
  world.run(1);
  EXPECT_NEAR(pos().x, 1, 1e-3);
  EXPECT_NEAR(pos().y, 0, 1e-4);
}

TEST_F(FollowerTest, WithoutLoopItIsDestroyedInTheFirstFrameThatPassesTheEnd) {
  setPath({"A", "B", "C"}, 10);
  double start = world.now();
  while (obj) {
    // Read before the frame, because the component may be gone after it.
    float before = f->currentPathPercent;
    world.frame(1.0 / 60);
    if (!obj) {
      EXPECT_LE(before, 1.0f) << "the frame before still had the path";
      EXPECT_GT(before + 0.1f / 60, 1.0f);
      break;
    }
    ASSERT_LE(f->currentPathPercent, 1.0f) << "still alive above 1";
    // Bounds the loop: the path takes 10 s, so a follower that is never destroyed fails here
    // instead of hanging the test.
    ASSERT_LT(world.now() - start, 11) << "never destroyed";
  }
  EXPECT_NEAR(world.now() - start, 10, 1.5 / 60);
}

TEST_F(FollowerTest, AParameterOfExactlyOneDoesNotEndThePath) {
  // 25% a second in frames of 1/8 s: steps of 1/32, exact in binary, land on 1 after 32 frames.
  setPath({"A", "B"}, 25);
  world.frames(32, 0.125);
  ASSERT_TRUE(obj);
  EXPECT_EQ(f->currentPathPercent, 1.0f);
  EXPECT_NEAR(pos().x, 10, 1e-4);
  // The path ends only above 1, so it takes one more step, to 1 + 1/32, to destroy the follower.
  world.frame(0.125);
  EXPECT_FALSE(obj);
}

TEST_F(FollowerTest, SpeedZeroStaysOnTheFirstMarkerForEver) {
  setPath({"B", "C"}, 0);
  world.run(30, 20);
  ASSERT_TRUE(obj);
  EXPECT_EQ(pos(), (Vec3{10, 0, 0}));
}

TEST_F(FollowerTest, OpenLoopJumpsBackToTheFirstMarker) {
  setPath({"A", "B"}, 50, /*loop=*/true);
  // At 50% a second the end is reached after 2 s, and the extra frame goes beyond it.
  world.run(2.0 + 1.0 / 60);  // just past the end
  ASSERT_TRUE(obj);
  EXPECT_FLOAT_EQ(f->currentPathPercent, 0) << "the overshoot is dropped";
  world.frame(1.0 / 60);
  EXPECT_NEAR(pos().x, 10 * 0.5f / 60, 1e-3) << "travelling the path again from its start";
}

TEST_F(FollowerTest, ClosedLoopCirclesWithoutAJump) {
  // D lies exactly on A, which makes the path closed. A lap at 40% a second takes 2.5 s, so the 6
  // s below hold 2.4 laps and therefore two wraps.
  setPath({"A", "B", "C", "D"}, 40, /*loop=*/true);
  Vec3 last = pos();
  float lastStep = 0;
  int wraps = 0;
  for (int i = 0; i < 60 * 6; ++i) {  // more than two laps
    float param = f->currentPathPercent;
    world.frame(1.0 / 60);
    float step = eng::distance(pos(), last);
    // The parameter only drops when it wraps, so this picks out the frames that cross the joint. A
    // follower that jumped would show a step far longer than the one before.
    if (f->currentPathPercent < param) {
      ++wraps;
      // Passing the joint takes a step like the ones before it, and the curve goes through A.
      EXPECT_LT(step, 1.3f * lastStep) << "frame " << i;
      EXPECT_LT(eng::distance(pos(), Vec3{0, 0, 0}), 1.5f * lastStep);
    }
    last = pos();
    lastStep = step;
  }
  ASSERT_TRUE(obj);
  EXPECT_EQ(wraps, 2);
}

TEST_F(FollowerTest, TurnsAlongThePathWithItsLowerSideLeading) {
  setPath({"A", "B"}, 10, false, /*rotate=*/true);
  EXPECT_FLOAT_EQ(obj->transform().rotation(), 33) << "the rotation is kept until the first frame";
  world.frame(1.0 / 60);
  // Travel is along +x. A rotation of 90 degrees points the up axis to -x, which leaves the lower
  // side facing forward.
  EXPECT_NEAR(obj->transform().rotation(), 90, 1e-3);
  EXPECT_NEAR(obj->transform().up().x, -1, 1e-4) << "the up axis points back along the path";
  setPath({"B", "C"}, 10, false, true);
  world.frame(1.0 / 60);
  EXPECT_NEAR(obj->transform().up().y, -1, 1e-4);
}

TEST_F(FollowerTest, AnyCollisionStopsItForGoodEvenWithLoop) {
  setPath({"A", "B"}, 50, /*loop=*/true);
  world.run(0.5);
  GameObject& other = world.scene().create("Anything");
  // The handler is called directly with an object that has no tag, so the stop cannot depend on
  // what was hit.
  f->OnCollisionEnter2D(eng::Contact2D{&other});
  Vec3 stoppedAt = pos();
  float param = f->currentPathPercent;
  // Five seconds at 50% a second would be two and a half passes, so even a follower that went on
  // looping would not go unnoticed.
  world.run(5);
  ASSERT_TRUE(obj) << "a stopped follower never reaches its end";
  EXPECT_EQ(pos(), stoppedAt);
  EXPECT_EQ(f->currentPathPercent, param);
}

}  // namespace
