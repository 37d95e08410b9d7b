// Timed sequences, the fixed step and the time scale, and the seeded random ranges.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/scene/Registry.h"
#include "support/TestContent.h"

using namespace eng;
using testing_support::TestContent;

namespace {

// Steps a real Engine by hand in frames of known length and checks what a Waiter recorded about
// itself. SetUp loads a one-object scene and finds its Waiter, a test starts sequences on it,
// run() advances the clock, and at() looks up when a step was reached. Sequences run up to their
// first wait inside StartSequence, so marks can exist before a frame has passed. The random ranges
// are tested on their own, without an engine.
int g_frameMarks = 0;

// Marks when each step of its sequences ran (in real seconds since launch).
class Waiter : public Behaviour {
 public:
  std::vector<std::pair<std::string, double>> marks;
  int fixedSteps = 0;
  void FixedUpdate() override { ++fixedSteps; }
  void mark(const std::string& what) { marks.emplace_back(what, eng::time().realtime()); }
  Sequence Scaled() {
    mark("scaled-start");
    co_await WaitSeconds{0.5f};
    mark("scaled-end");
  }
  Sequence Real() {
    mark("real-start");
    co_await WaitRealtime{0.5f};
    mark("real-end");
  }
  Sequence Frames() {
    for (int i = 0; i < 3; ++i) {
      mark("frame");
      ++g_frameMarks;
      co_await NextFrame{};
    }
  }
};

struct TimeTest : ::testing::Test {
  TestContent content{R"({"objects": [{"name": "W", "components": [{"class": "Waiter"}]}]})"};
  std::unique_ptr<Engine> engine;
  // Belongs to the loaded scene, so it dangles once its object is destroyed or the engine is
  // replaced; SetUp looks it up again.
  Waiter* w = nullptr;
  void SetUp() override {
    Registry::instance().add<Waiter>("Waiter");
    // Destroys the old engine before the new one is built; the assignment alone would let both
    // exist for a moment.
    engine.reset();
    engine = std::make_unique<Engine>(content.path());
    engine->loadSceneNow(0);
    w = engine->scene().findObjectOfType<Waiter>();
  }
  // Rounds the frame count because a product can fall just short of a whole number: 0.29 * 100
  // gives 28.999..., which a plain cast would cut to 28.
  void run(double seconds, double fps = 100) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds * fps)); i < n; ++i) engine->frame(1.0 / fps);
  }
  // Gives the time of the first mark with this name, or -1 if there is none, which no real mark
  // can be mistaken for since times start at 0.
  double at(const std::string& what) const {
    for (auto& [m, t] : w->marks)
      if (m == what) return t;
    return -1;
  }
};

TEST_F(TimeTest, WaitsFollowTheTimeScale) {
  struct Case {
    float scale;
    double scaledEnd;  // real time at which a 0.5 s scaled wait ends (-1: never within 3 s)
  };
  for (Case c : {Case{1, 0.5}, Case{0.3f, 0.5 / 0.3}, Case{0, -1}}) {
    // A fresh engine for each case puts the clock back to 0 and empties the marks, which at()
    // would otherwise find first.
    SetUp();
    engine->time().setTimeScale(c.scale);
    w->StartSequence(w->Scaled());
    w->StartSequence(w->Real());
    EXPECT_EQ(at("scaled-start"), 0) << "the first step runs at once";
    EXPECT_EQ(at("real-start"), 0);
    run(3);
    if (c.scaledEnd < 0)
      EXPECT_EQ(at("scaled-end"), -1) << "time scale 0 stops scaled waits";
    else
      EXPECT_NEAR(at("scaled-end"), c.scaledEnd, 0.011) << "scale " << c.scale;
    EXPECT_NEAR(at("real-end"), 0.5, 0.011) << "real waits ignore the scale " << c.scale;
  }
}

TEST_F(TimeTest, FixedStepsFollowScaledTimeWithACap) {
  run(1.0, 60);
  EXPECT_EQ(w->fixedSteps, 50) << "0.02 s steps over one second";
  engine->time().setTimeScale(0.3f);
  // One real second at scale 0.3 is 0.3 s of scaled time, so 0.3 / 0.02 = 15 more steps.
  run(1.0, 60);
  EXPECT_EQ(w->fixedSteps, 65);
  engine->time().setTimeScale(0);
  run(1.0, 60);
  EXPECT_EQ(w->fixedSteps, 65);
  engine->time().setTimeScale(1);
  engine->frame(5.0);  // a stall: at most the cap, the rest is dropped
  EXPECT_EQ(w->fixedSteps, 65 + engine->time().maxStepsPerFrame());
  // A single ordinary frame adds a single step, which shows that the stall, worth 250 steps, left
  // no backlog.
  engine->frame(0.02);
  EXPECT_EQ(w->fixedSteps, 66 + engine->time().maxStepsPerFrame());
}

TEST_F(TimeTest, SequencesEndWithTheirBehaviourAndWhenHidden) {
  w->StartSequence(w->Scaled());
  w->gameObject().setActive(false);
  EXPECT_EQ(w->runningSequences(), 0u) << "hiding the object stops its sequences";
  // Showing the object again must not revive the wait, though the second that follows is twice its
  // length.
  w->gameObject().setActive(true);
  run(1);
  EXPECT_EQ(at("scaled-end"), -1);

  // Counted in a global because the Waiter and its marks are gone by the time of the check. The
  // one mark expected is the one made inside StartSequence.
  g_frameMarks = 0;
  w->StartSequence(w->Frames());
  engine->scene().destroy(&w->gameObject());
  run(0.1);  // gone at the end of the first frame: the sequence ends with it
  EXPECT_EQ(g_frameMarks, 1);
}

TEST_F(TimeTest, FrameWaitsResumeOncePerFrame) {
  w->StartSequence(w->Frames());
  // One frame each: the first mark comes at the start and one more with each frame, which makes
  // three.
  run(0.01);
  run(0.01);
  EXPECT_EQ(std::count_if(w->marks.begin(), w->marks.end(), [](auto& m) { return m.first == "frame"; }), 3);
}

TEST(RandomTest, BothEndsOfRangesComeUpAndSeedsRepeat) {
  Random r(42);
  std::map<int, int> seen;
  // Whole-number ranges include both ends, so 0 to 4 has five values, each due about 400 times in
  // 2000 draws.
  for (int i = 0; i < 2000; ++i) seen[r.range(0, 4)]++;
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[4], 0);
  EXPECT_EQ(seen.begin()->first, 0);
  EXPECT_EQ(seen.rbegin()->first, 4);
  EXPECT_EQ(r.range(3, 3), 3);
  for (int i = 0; i < 1000; ++i) {
    float f = r.range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  Random a(9), b(9), c(10);
  std::vector<int> va, vb, vc;
  for (int i = 0; i < 20; ++i) {
    va.push_back(a.range(0, 1000));
    vb.push_back(b.range(0, 1000));
    vc.push_back(c.range(0, 1000));
  }
  EXPECT_EQ(va, vb);
  EXPECT_NE(va, vc);
}

}  // namespace
