// Enemy waves: release times, the end of a wave, overlapping and repeating waves, the copies' set-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "obstacles/FollowThePath.h"
#include "obstacles/ObstacleTestSupport.h"
#include "obstacles/Wave.h"
#include "platform/render/DebugLines.h"

using eng::GameObject;
using eng::Ref;
using eng::Vec3;
using game::FollowThePath;
using game::Wave;
using testing_support::ObstacleWorld;

namespace {

// `waveFields` is pasted in as the last fields of the Wave, so it needs no comma at either end. It
// may repeat "speed": one test passes 7 and relies on the later value winning over the 1 written
// here.
std::string sceneWith(const std::string& waveFields) {
  return R"({"objects": [
    {"name": "Dart", "id": "dart", "active": false, "tag": "Obstacle", "position": [3, 3], "rotation": 45,
     "components": [{"class": "FollowThePath"}]},
    {"name": "P1", "id": "p1", "position": [0, 0]},
    {"name": "P2", "id": "p2", "position": [0, 40]},
    {"name": "Shield", "tag": "handle"},
    {"name": "Stranger", "tag": "Cookie"},
    {"name": "W", "components": [{"class": "Wave", "enemy": "#dart", "pathPoints": ["#p1", "#p2"],
      "speed": 1, )" +
         waveFields + R"(}]}]})";
}

// Plays a scene frame by frame and notes when enemies appear and when the wave object disappears.
// The clock starts with construction, so expected times for a wave with PlayOnStart count from
// there.
struct WaveRun {
  ObstacleWorld world;
  // Becomes empty when the wave object is destroyed, which is how run() notices the end. After
  // that w() and enter() must not be called.
  Ref<GameObject> wave;
  std::vector<double> releases;  // scaled time of each new enemy
  double waveGoneAt = -1;
  // How many enemies have been noted so far. It is compared with the number now in the scene, so
  // it works as long as no enemy disappears during the run.
  size_t seen = 0;

  explicit WaveRun(const std::string& fields) : world(sceneWith(fields)) {
    world.start();
    wave = world.find("W");
  }
  Wave& w() { return *wave->getComponent<Wave>(); }
  // Calls the handler directly instead of moving bodies together, which is why the shield and the
  // stranger in the scene need no colliders.
  void enter(const char* who) { w().OnTriggerEnter2D(eng::Contact2D{world.find(who)}); }
  void run(double seconds) {
    // Rounds to whole frames, so 0.2 s is 12 frames even if the product comes out slightly below
    // 12.
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) {
      world.frame(1.0 / 60);
      auto enemies = world.scene().findObjectsOfType<FollowThePath>();
      // Inactive objects are not in this list, so the hidden Dart that serves as the pattern is
      // not taken for a release. Two enemies released in one frame get the same time.
      for (; seen < enemies.size(); ++seen) releases.push_back(world.now());
      if (!wave && waveGoneAt < 0) waveGoneAt = world.now();
    }
  }
};

constexpr double kFrame = 1.0 / 60;

// The tolerance is one frame because a release can only happen on a frame. The fatal size check
// leaves this helper before a missing entry could be read.
void expectTimes(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], kFrame + 1e-6) << "release " << i;
}

TEST(WaveTest, ReleasesAtTheDelayThenEveryIntervalAndEndsAfterTheLastInterval) {
  // Releases come at 2 + i x 0.5, so the third is at 3.0; the wave then waits one more interval
  // and ends at 3.5.
  WaveRun r(R"("count": 3, "timeBetween": 0.5, "delay": 2, "PlayOnStart": true)");
  r.run(5);
  expectTimes(r.releases, {2.0, 2.5, 3.0});
  EXPECT_NEAR(r.waveGoneAt, 3.5, kFrame + 1e-6);
}

TEST(WaveTest, DelayZeroMeansTheFixedWaitOfOneAndAHalfSeconds) {
  WaveRun r(R"("count": 1, "timeBetween": 0.2, "delay": 0, "PlayOnStart": true)");
  r.run(3);
  expectTimes(r.releases, {1.5});
}

TEST(WaveTest, WithoutPlayOnStartOnlyTheShieldStartsAWave) {
  WaveRun r(R"("count": 2, "timeBetween": 0.5, "delay": 1)");
  r.run(1);
  r.enter("Stranger");
  r.run(3);
  EXPECT_TRUE(r.releases.empty()) << "another tag starts nothing";
  EXPECT_TRUE(r.wave);
  r.enter("Shield");
  // The wave counts its delay from the entry: with t0 at about 4 s the enemies come at 5 and 5.5.
  double t0 = r.world.now();
  r.run(3);
  expectTimes(r.releases, {t0 + 1, t0 + 1.5});
}

TEST(WaveTest, TwoQuickShieldEntriesStartTwoOverlappingWaves) {
  WaveRun r(R"("count": 3, "timeBetween": 0.5, "delay": 1)");
  r.enter("Shield");
  r.run(0.2);
  r.enter("Shield");
  EXPECT_EQ(r.w().runningSequences(), 2u);
  r.run(4);
  expectTimes(r.releases, {1.0, 1.2, 1.5, 1.7, 2.0, 2.2});
  EXPECT_NEAR(r.waveGoneAt, 2.5, kFrame + 1e-6) << "the first wave to end takes the wave object with it";
}

TEST(WaveTest, LoopKeepsTheWaveForTheNextEntry) {
  WaveRun r(R"("count": 2, "timeBetween": 0.5, "delay": 0.5, "Loop": true, "PlayOnStart": true)");
  r.run(3);
  ASSERT_TRUE(r.wave);
  r.enter("Shield");
  r.run(3);
  // Two from the automatic start and two from the shield's entry. Each copy also takes over the
  // wave's Loop setting, as the next line checks.
  EXPECT_EQ(r.releases.size(), 4u);
  for (auto* f : r.world.scene().findObjectsOfType<FollowThePath>()) EXPECT_TRUE(f->loop);
}

TEST(WaveTest, TestModeRepeatsThreeSecondsAfterEachWave) {
  WaveRun r(R"("count": 2, "timeBetween": 0.5, "delay": 2, "testMode": true, "PlayOnStart": true)");
  // The waves begin at 0, 6 and 12 s, and the start delay is waited again each time. A fourth
  // would release at 20 s, past the end of this run.
  r.run(15);
  // Period: initial wait 2 + 2 x 0.5 + 3 = 6 s.
  expectTimes(r.releases, {2.0, 2.5, 8.0, 8.5, 14.0, 14.5});
  EXPECT_TRUE(r.wave) << "a repeating wave is never destroyed";
}

TEST(WaveTest, CountZeroGoesStraightToTheEnd) {
  WaveRun r(R"("count": 0, "timeBetween": 0.5, "delay": 1, "PlayOnStart": true)");
  r.run(2);
  EXPECT_TRUE(r.releases.empty());
  // With no enemies there is no interval to wait for either: the end comes right after the delay
  // of 1 s.
  EXPECT_NEAR(r.waveGoneAt, 1.0, kFrame + 1e-6);
}

TEST(WaveTest, EachCopyGetsTheWavesSettingsStartsOnTheFirstMarkerAndIsShown) {
  WaveRun r(R"("count": 1, "timeBetween": 0.5, "delay": 1, "rotationByPath": true, "PlayOnStart": true, "speed": 7)");
  r.run(1.0 + kFrame / 2);
  auto enemies = r.world.scene().findObjectsOfType<FollowThePath>();
  ASSERT_EQ(enemies.size(), 1u);
  FollowThePath& f = *enemies[0];
  GameObject& copy = f.gameObject();
  EXPECT_TRUE(copy.activeSelf());
  EXPECT_EQ(copy.parent(), nullptr);
  EXPECT_EQ(copy.tag(), "Obstacle");
  EXPECT_EQ(f.speed, 7);
  EXPECT_TRUE(f.rotationByPath);
  EXPECT_FALSE(f.loop);
  EXPECT_TRUE(f.movingIsActive);
  ASSERT_EQ(f.path.size(), 2u);
  EXPECT_EQ(f.path[1].get(), r.world.find("P2"));
  // The pattern stands at (3, 3), so a copy left where it was made would be more than 4 units
  // away.
  EXPECT_LT(copy.transform().position().length(), 0.1f) << "moved to the first marker";
  // Dart is the first object of the scene and therefore the first root.
  EXPECT_FALSE(r.world.scene().roots()[0]->activeSelf()) << "the enemy itself stays hidden";
  // Released enemies outlive the wave.
  r.run(2);
  EXPECT_FALSE(r.wave);
  EXPECT_EQ(r.world.scene().findObjectsOfType<FollowThePath>().size(), 1u);
}

TEST(WaveTest, PathOverlayPublishesTheCurveInThePathColour) {
  {
    WaveRun r(R"("count": 1, "timeBetween": 0.5, "delay": 1, "pathColor": [0, 1, 0, 1], "Loop": true)");
    // Fetched after the world has been built, since the overlay belongs to that world's engine.
    auto& overlay = eng::DebugLines::current();  // the engine's
    overlay.setEnabled(true);
    r.run(0.1);
    ASSERT_EQ(overlay.lines().size(), 1u);
    const auto& line = overlay.lines()[0];
    EXPECT_EQ(line.color, (eng::Color{0, 1, 0, 1}));
    // Two markers give 2 x 20 = 40 pieces and so 41 points. Point 20 is the middle of the curve,
    // at y = 20 on this straight path.
    ASSERT_EQ(line.points.size(), 41u) << "20 pieces per marker";
    EXPECT_NEAR(line.points.front().y, 0, 1e-4);
    EXPECT_NEAR(line.points.back().y, 40, 1e-4);
    EXPECT_NEAR(line.points[20].y, 20, 1e-3);
    r.wave->setActive(false);
    EXPECT_TRUE(overlay.lines().empty()) << "a hidden wave draws nothing";
    overlay.setEnabled(false);
    EXPECT_TRUE(overlay.lines().empty());
  }
}

}  // namespace
