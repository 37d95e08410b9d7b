// Spinning bars, clock hands, creeping spikes, shuttling balls, fountains, rain and chasers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "obstacles/ObstacleTestSupport.h"
#include "obstacles/followSc.h"
#include "obstacles/movingBallSc.h"
#include "obstacles/rainDropSc.h"
#include "obstacles/rotateClock.h"
#include "obstacles/rotationSC.h"

using eng::Contact2D;
using eng::GameObject;
using eng::Vec3;
using testing_support::ObstacleWorld;

namespace {

// Taggers: one object for each tag a contact can come from.
constexpr const char* kTaggers = R"(
    {"name": "Shield", "tag": "handle"}, {"name": "Rock", "tag": "Obstacle"},
    {"name": "Gem", "tag": "Gem"}, {"name": "Lower", "tag": "Handle"})";

// Puts the taggers in front of a test's own objects. The comma between them is always written, so
// `objects` must hold at least one object.
std::string scene(const std::string& objects) {
  return std::string(R"({"objects": [)") + kTaggers + ", " + objects + "]}";
}

// Builds the contact a handler would receive from the named object. Tests pass it straight to the
// handler, so no colliders have to meet and the moment of the hit is exact.
Contact2D from(ObstacleWorld& w, const char* name) { return Contact2D{w.find(name)}; }

// Looks at root objects only and leaves out those that are hidden or waiting to be destroyed, so
// the result is what is live in the scene now.
int countNamed(ObstacleWorld& w, const std::string& name) {
  int n = 0;
  for (auto& r : w.scene().roots())
    if (r->name() == name && r->activeInHierarchy() && !r->pendingDestroy()) ++n;
  return n;
}

TEST(rotationSC, SpinsPerSixtyHertzFrameUntilTheShieldHitsIt) {
  ObstacleWorld w(scene(R"({"name": "Bar", "components": [{"class": "rotationSC", "speed": 2}]})"));
  w.start();
  GameObject* bar = w.find("Bar");
  auto* r = bar->getComponent<game::rotationSC>();
  w.frames(10, 1.0 / 60);
  w.frames(10, 1.0 / 20);
  // Ten frames of 2 degrees and ten of 6 add up to 80.
  EXPECT_NEAR(bar->transform().rotation(), 80, 1e-3) << "2 degrees a 60 Hz frame: 6 in a frame of 1/20 s";
  // "Lower" carries the tag "Handle", which differs from the shield's "handle" only in its
  // capital, so tags must be compared with case.
  for (const char* other : {"Rock", "Gem", "Lower"}) r->OnCollisionEnter2D(from(w, other));
  w.frames(5);
  EXPECT_NEAR(bar->transform().rotation(), 90, 1e-3) << "only the shield stops it";
  r->OnCollisionEnter2D(from(w, "Shield"));
  w.frames(5);
  EXPECT_NEAR(bar->transform().rotation(), 90, 1e-3);
  EXPECT_EQ(r->rot, 0);
}

TEST(rotationSC, WithoutSpeedEachBarPicksOneRandomRateInRange) {
  std::string bars;
  for (int i = 0; i < 30; ++i)
    bars += std::string(i ? ", " : "") + R"({"name": "B)" + std::to_string(i) +
            R"(", "components": [{"class": "rotationSC"}]})";
  ObstacleWorld w(scene(bars));
  w.start();
  w.frame();
  // Both start outside the 0.3 to 0.7 range on the far side, so the first bar sets them both.
  float lo = 1, hi = 0;
  for (auto* r : w.scene().findObjectsOfType<game::rotationSC>()) {
    EXPECT_GE(r->rot, 0.3f);
    EXPECT_LE(r->rot, 0.7f);
    lo = std::min(lo, r->rot);
    hi = std::max(hi, r->rot);
    float before = r->rot;
    w.frames(3);
    EXPECT_EQ(r->rot, before) << "chosen once";
  }
  EXPECT_GT(hi - lo, 0.1f) << "bars do not all share one rate";
}

TEST(rotateClock, TurnsOnceInStepsAfterTheShieldEnters) {
  struct Case {
    int mode;
    int steps;
    float degrees;
  };
  // Mode 2 turns 1.5 degrees a step, 181 × 1.5 = 271.5, and mode 4 the other way, 91 × -1.5 =
  // -136.5. Modes 3 and 0 accept the shield but never turn.
  for (Case c : {Case{2, 181, 271.5f}, Case{4, 91, -136.5f}, Case{3, 0, 0}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.mode);
    ObstacleWorld w(
        scene(R"({"name": "Hand", "components": [{"class": "rotateClock", "rot": )" + std::to_string(c.mode) + "}]}"));
    w.start();
    GameObject* hand = w.find("Hand");
    auto* clock = hand->getComponent<game::rotateClock>();
    clock->OnTriggerEnter2D(from(w, "Rock"));
    w.frames(20);
    EXPECT_EQ(hand->transform().rotation(), 0) << "waits for the shield";
    clock->OnTriggerEnter2D(from(w, "Shield"));
    EXPECT_TRUE(clock->isrot);
    if (c.steps > 0) {
      // Stops one step short, at 270 or -135 degrees, to show that the turn is spread over frames
      // and does not finish early.
      w.frames(c.steps - 1);
      EXPECT_NEAR(hand->transform().rotation(), c.degrees - (c.degrees > 0 ? 1.5f : -1.5f), 1e-2) << "one step a frame";
    }
    w.frames(c.steps > 0 ? 1 : 0);
    // A second entry after the last step must not start another turn; the 100 frames that follow
    // would reveal it in both the angle and the step count.
    clock->OnTriggerEnter2D(from(w, "Shield"));
    w.frames(100);
    EXPECT_NEAR(hand->transform().rotation(), c.degrees, 1e-2);
    EXPECT_EQ(clock->rotVar, c.steps);
  }
}

// Two seconds hold 100 physics steps at each frame rate, and 0.1 units over them is 0.001 a step.
// The spike is turned by 90 degrees, so its own x axis is world y.
TEST(forwardSpike, CreepsPerPhysicsStepAlongItsOwnX) {
  for (double fps : {30.0, 60.0, 200.0}) {
    SCOPED_TRACE(fps);
    ObstacleWorld w(scene(R"({"name": "Spike", "rotation": 90, "components": [{"class": "forwardSpike"}]})"));
    w.start();
    w.run(2, fps);  // 100 steps of 0.02 s
    Vec3 p = w.find("Spike")->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, 0.1, 1e-4);
  }
}

TEST(movingBallSc, ShuttlesOnObstaclesAndStopsForGoodOnTheShield) {
  ObstacleWorld w(scene(R"({"name": "Ball", "rotation": 180, "components": [{"class": "movingBallSc"}]})"));
  w.start();
  GameObject* ball = w.find("Ball");
  auto* m = ball->getComponent<game::movingBallSc>();
  auto x = [&] { return ball->transform().position().x; };
  w.frames(10, 1.0 / 60);
  w.frames(10, 1.0 / 20);
  EXPECT_EQ(m->speed, 0.05f) << "no speed in content: 0.05";
  // 10 × 0.05 + 10 × 0.15 = 2 units, negative because half a turn points the ball's own +x to
  // world -x.
  EXPECT_NEAR(x(), -2.0, 1e-4) << "0.05 a 60 Hz frame along its own +x (rotated half round), 0.15 in 1/20 s";

  struct Step {
    const char* from;
    int left;  // state after the hit
  };
  // The hits build on each other, so their order matters. An obstacle swaps 1 and 2, the gem and
  // the capitalised tag change nothing, and the shield sets 4, which no later hit undoes.
  for (Step s : {Step{"Rock", 2}, Step{"Gem", 2}, Step{"Lower", 2}, Step{"Rock", 1}, Step{"Rock", 2}, Step{"Shield", 4},
                 Step{"Rock", 4}, Step{"Shield", 4}}) {
    SCOPED_TRACE(std::string(s.from) + " -> " + std::to_string(s.left));
    float before = x();
    m->OnCollisionEnter2D(from(w, s.from));
    EXPECT_EQ(m->left, s.left);
    w.frames(4);
    float moved = x() - before;
    // Four 60 Hz frames of 0.05 make 0.2. State 1 moves along the ball's own +x, which is world -x
    // here, and state 2 moves back.
    float want = s.left == 1 ? -0.2f : s.left == 2 ? 0.2f : 0.0f;
    EXPECT_NEAR(moved, want, 1e-4);
  }
  EXPECT_FALSE(m->isalive);
}

TEST(popupBallsSC, NeverTwoBallsInOneFrame) {
  ObstacleWorld w(scene(R"({"name": "Fountain", "position": [1, 2], "rotation": 30,
      "components": [{"class": "popupBallsSC", "balls": "@ball"}]})"));
  w.addTemplate("ball", R"({"name": "Ball"})");
  w.start();
  // Long frames: exactly one ball each, however long.
  for (double dt : {0.1, 0.25, 1.0, 3.0}) {
    int before = countNamed(w, "Ball");
    w.frame(dt);
    // The countdown does not catch up: a frame of 3 s spans thirty intervals of 0.1 s and still
    // yields a single ball.
    EXPECT_EQ(countNamed(w, "Ball") - before, 1) << dt;
  }
  // At 60 frames a second the countdown of 0.1 s takes 6 frames, or 7 when rounding leaves a crumb.
  int before = countNamed(w, "Ball");
  std::vector<int> perFrame;
  for (int i = 0; i < 60; ++i) {
    int n = countNamed(w, "Ball");
    w.frame(1.0 / 60);
    perFrame.push_back(countNamed(w, "Ball") - n);
  }
  for (int n : perFrame) EXPECT_LE(n, 1);
  // Sixty frames give 8 balls at 7 frames each and 10 at 6 frames each, hence the two bounds.
  EXPECT_GE(countNamed(w, "Ball") - before, 8);
  EXPECT_LE(countNamed(w, "Ball") - before, 10);
  // Relies on new objects being appended to the roots, so the last one is the newest ball. It
  // takes over both the position and the rotation of the fountain.
  GameObject* ball = w.scene().roots().back().get();
  EXPECT_EQ(ball->transform().position(), (Vec3{1, 2, 0}));
  EXPECT_NEAR(ball->transform().rotation(), 30, 1e-4);
}

TEST(rainDropSc, StartsAtTheFirstShieldEntryAndStopsAndHidesAtTheSecond) {
  ObstacleWorld w(scene(R"({"name": "Rain", "components": [{"class": "rainDropSc", "raindrop": "@drop",
      "spawnobj": "#cloud", "RainIntensity": 0.25}]},
      {"name": "Cloud", "id": "cloud", "position": [7, 6], "rotation": 15})"));
  w.addTemplate("drop", R"({"name": "Drop"})");
  w.start();
  GameObject* rain = w.find("Rain");
  auto* r = rain->getComponent<game::rainDropSc>();
  r->OnTriggerEnter2D(from(w, "Rock"));
  w.run(1);
  EXPECT_EQ(countNamed(w, "Drop"), 0) << "dry until the shield comes";

  r->OnTriggerEnter2D(from(w, "Shield"));
  EXPECT_TRUE(r->startRain);
  // 0.0625 is exact in binary, so the times add up without rounding and each drop falls in a known
  // frame.
  w.frames(8, 0.0625);  // 0.5 s in exact steps: drops at 0.25 and 0.5
  EXPECT_EQ(countNamed(w, "Drop"), 2);
  w.frames(160, 0.0625);
  // Another 160 frames are 10 s, or 40 intervals of 0.25 s, on top of the first two drops.
  EXPECT_EQ(countNamed(w, "Drop"), 42);
  for (auto& root : w.scene().roots()) {
    if (root->name() != "Drop" || !root->activeSelf()) continue;
    Vec3 p = root->transform().position();
    // The cloud stands at x = 7, far outside this range, so a drop that copied its x would fail.
    EXPECT_GE(p.x, -1.3f);
    EXPECT_LE(p.x, 1.3f);
    EXPECT_EQ(p.y, 6) << "at the spawn object's height, not its x";
    EXPECT_NEAR(root->transform().rotation(), 15, 1e-4);
    Vec3 s = root->transform().localScale();
    EXPECT_GE(s.x, 0.02f);
    EXPECT_LE(s.x, 0.05f);
    EXPECT_EQ(s.x, s.y);
    EXPECT_EQ(s.z, 1);
  }

  r->OnTriggerEnter2D(from(w, "Shield"));
  EXPECT_FALSE(r->startRain);
  EXPECT_FALSE(rain->activeSelf());
  int drops = countNamed(w, "Drop");
  // Hiding the object must also end the spawning: two seconds would bring eight more drops.
  w.run(2);
  EXPECT_EQ(countNamed(w, "Drop"), drops);
}

TEST(rainDropSc, IntensityZeroRainsOneDropEveryFrame) {
  ObstacleWorld w(scene(R"({"name": "Rain", "components": [{"class": "rainDropSc", "raindrop": "@drop",
      "spawnobj": "#cloud"}]}, {"name": "Cloud", "id": "cloud"})"));
  w.addTemplate("drop", R"({"name": "Drop"})");
  w.start();
  // The content gives no RainIntensity, so this runs on the default interval.
  w.find("Rain")->getComponent<game::rainDropSc>()->OnTriggerEnter2D(from(w, "Shield"));
  w.frames(17);
  EXPECT_EQ(countNamed(w, "Drop"), 17);
}

// The hazards that move by a fixed amount a frame: a spinning bar, an armed clock hand, a shuttling
// ball and rain with no interval, all under way.
struct PerFrameHazards {
  ObstacleWorld w{scene(R"({"name": "Bar", "components": [{"class": "rotationSC", "speed": 2}]},
      {"name": "Hand", "components": [{"class": "rotateClock", "rot": 2}]},
      {"name": "Ball", "components": [{"class": "movingBallSc"}]},
      {"name": "Rain", "components": [{"class": "rainDropSc", "raindrop": "@drop", "spawnobj": "#cloud"}]},
      {"name": "Cloud", "id": "cloud"})")};
  // The template has to be written before the start, and the two shield entries need the started
  // scene. The bar and the ball move without being triggered.
  PerFrameHazards() {
    w.addTemplate("drop", R"({"name": "Drop"})");
    w.start();
    w.find("Hand")->getComponent<game::rotateClock>()->OnTriggerEnter2D(from(w, "Shield"));
    w.find("Rain")->getComponent<game::rainDropSc>()->OnTriggerEnter2D(from(w, "Shield"));
  }
  struct State {
    float bar, hand, ball;
    int steps, drops;
  };
  // Copies plain values, so a state taken earlier can be compared after more frames have run.
  State now() {
    return {w.find("Bar")->transform().rotation(), w.find("Hand")->transform().rotation(),
            w.find("Ball")->transform().position().x, w.find("Hand")->getComponent<game::rotateClock>()->rotVar,
            countNamed(w, "Drop")};
  }
};

TEST(PerFrameHazards, StandStillWhileTimeStandsStill) {
  PerFrameHazards h;
  h.w.frames(3);
  const PerFrameHazards::State before = h.now();
  h.w.engine().time().setTimeScale(0);  // paused, or the revive offer
  // Frames still run here with no time passing, so a hazard that counted bare frames would move.
  h.w.frames(30);
  const PerFrameHazards::State still = h.now();
  EXPECT_EQ(still.bar, before.bar);
  EXPECT_EQ(still.hand, before.hand);
  EXPECT_EQ(still.steps, before.steps);
  EXPECT_EQ(still.ball, before.ball);
  EXPECT_EQ(still.drops, before.drops);

  // In the burst's slow motion they move by their whole amount a frame, as at full speed.
  h.w.engine().time().setTimeScale(0.3f);
  h.w.frames(2);
  const PerFrameHazards::State slow = h.now();
  // Two frames at the full 2 degrees make 4; scaled by 0.3 they would make only 1.2. The hand's 2
  // × 1.5 and the ball's 2 × 0.05 follow the same way.
  EXPECT_NEAR(slow.bar - before.bar, 4, 1e-3);
  EXPECT_NEAR(slow.hand - before.hand, 3, 1e-3);
  EXPECT_EQ(slow.steps, before.steps + 2);
  EXPECT_NEAR(slow.ball - before.ball, 0.1, 1e-4);
  EXPECT_EQ(slow.drops, before.drops + 2);
}

TEST(PerFrameHazards, CountFramesOfASixtyHertzDisplay) {
  // A second on a 120 Hz display moves them as far as a second on a 60 Hz one.
  for (double fps : {60.0, 120.0}) {
    SCOPED_TRACE(fps);
    PerFrameHazards h;
    // One second is 60 steps, well short of the 181 at which the hand would stop, so all four
    // hazards are still under way when they are read.
    h.w.run(1, fps);
    const PerFrameHazards::State after = h.now();
    EXPECT_NEAR(after.bar, 120, 1e-2);
    EXPECT_NEAR(after.hand, 90, 1e-2);
    // Steps and drops are whole numbers, so at 120 frames a second only half as many may be
    // counted as there are frames.
    EXPECT_EQ(after.steps, 60);
    EXPECT_NEAR(after.ball, 3, 1e-3);
    EXPECT_EQ(after.drops, 60);
  }
}

TEST(followSc, ChasesTheCookieAtOneAndAHalfUnitsASecondOnceTheShieldEnters) {
  ObstacleWorld w(scene(R"({"name": "Chaser", "components": [{"class": "followSc"}]},
      {"name": "Cookie", "tag": "Cookie", "position": [3, 4]})"));
  w.start();
  GameObject* chaser = w.find("Chaser");
  auto* f = chaser->getComponent<game::followSc>();
  f->OnTriggerEnter2D(from(w, "Rock"));
  w.run(1);
  EXPECT_EQ(chaser->transform().position(), (Vec3{0, 0, 0}));
  f->OnTriggerEnter2D(from(w, "Shield"));
  EXPECT_EQ(f->player.get(), w.find("Cookie"));
  w.run(2);
  // The cookie is 5 units away. Two seconds at 1.5 cover 3 of them, and 3/5 of its x of 3 is 1.8.
  EXPECT_NEAR(chaser->transform().position().length(), 3, 1e-3);
  EXPECT_NEAR(chaser->transform().position().x, 1.8, 1e-3) << "straight at the cookie";
  w.run(2);
  // Four seconds would carry it 6 units, so landing exactly on the cookie shows that the last step
  // is cut short and does not overshoot.
  EXPECT_EQ(chaser->transform().position(), (Vec3{3, 4, 0})) << "arrives exactly";
  w.find("Cookie")->transform().setPosition({3, 5, 0});
  w.run(1);
  EXPECT_EQ(chaser->transform().position(), (Vec3{3, 5, 0})) << "and keeps following";
}

TEST(followSc, WithNoCookieItKeepsStill) {
  ObstacleWorld w(scene(R"({"name": "Chaser", "position": [1, 1], "components": [{"class": "followSc"}]})"));
  w.start();
  auto* f = w.find("Chaser")->getComponent<game::followSc>();
  f->OnTriggerEnter2D(from(w, "Shield"));
  // The shield arms the chaser even when there is nothing to chase, so its movement has to cope
  // with an empty target in each frame.
  EXPECT_TRUE(f->ismove);
  w.run(1);
  EXPECT_EQ(w.find("Chaser")->transform().position(), (Vec3{1, 1, 0}));
}

}  // namespace
