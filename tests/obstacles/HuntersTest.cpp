// The hunter that ends the game by itself, and the turret's bursts and turns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "obstacles/ObstacleTestSupport.h"
#include "obstacles/enemy.h"
#include "obstacles/shootHexa.h"

using eng::Contact2D;
using eng::GameObject;
using eng::Ref;
using eng::Vec3;
using testing_support::ObstacleWorld;

namespace {

constexpr double kFrame = 1.0 / 60;

std::string hunterScene(const std::string& speed, bool cameraChild = true) {
  std::string camera = cameraChild ? R"({"name": "Main Camera", "position": [0, 10],
      "children": [{"name": "Aim", "position": [0, 2]}, {"name": "Other", "position": [9, 9]}]})"
                                   : R"({"name": "Main Camera", "position": [0, 10]})";
  return R"({"objects": [)" + camera + R"(,
      {"name": "Hunter", "position": [4, 0], "tag": "Obstacle", "components": [{"class": "enemy", "speed": )" +
         speed +
         R"(}]},
      {"name": "Cookie", "tag": "Cookie"}, {"name": "Shield", "tag": "handle"}]})";
}

TEST(enemy, FliesAtItsSpeedTowardsTheCamerasFirstChild) {
  ObstacleWorld w(hunterScene("2"));
  w.start();
  GameObject* hunter = w.find("Hunter");
  w.frame();
  EXPECT_EQ(hunter->getComponent<game::enemy>()->target.get(), w.find("Main Camera/Aim"));
  w.run(2);
  // Straight at the aim (0, 12), 2 units a second from the first frame on.
  Vec3 start{4, 0, 0}, aim{0, 12, 0};
  float travelled = 2.0f * static_cast<float>(w.now());
  Vec3 want = start + (aim - start) * (travelled / eng::distance(aim, start));
  EXPECT_NEAR(hunter->transform().position().x, want.x, 1e-3);
  EXPECT_NEAR(hunter->transform().position().y, want.y, 1e-3);
  // The aim climbs with the camera; the hunter follows it and arrives exactly.
  w.find("Main Camera")->transform().setPosition({0, 1, 0});
  w.run(10);
  EXPECT_EQ(hunter->transform().position(), (Vec3{0, 3, 0}));
}

TEST(enemy, WithNothingToChaseItKeepsStill) {
  ObstacleWorld w(hunterScene("5", /*cameraChild=*/false));
  w.start();
  w.run(1);
  EXPECT_EQ(w.find("Hunter")->transform().position(), (Vec3{4, 0, 0}));
}

TEST(enemy, TouchingTheCookieReloadsSceneZeroAfterFourTenthsOfASecondOnce) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, bool>> touches;  // (time, trigger rather than collision)
    int reloads;
  };
  const std::vector<Case> cases{
      {"one trigger entry", {{0.5, true}}, 1},
      {"one collision", {{0.5, false}}, 1},
      {"two touches within 0.4 s", {{0.5, true}, {0.7, false}}, 1},
      {"two touches in one frame", {{0.5, true}, {0.5, true}}, 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ObstacleWorld w(hunterScene("0"));  // speed 0: never moves, still deadly
    w.start();
    double firstTouch = -1, reloadedAt = -1;
    size_t next = 0;
    while (w.now() < 2) {
      while (next < c.touches.size() && w.now() >= c.touches[next].first - 1e-9) {
        auto* hunter = w.find("Hunter")->getComponent<game::enemy>();
        Contact2D contact{w.find("Cookie")};
        c.touches[next].second ? hunter->OnTriggerEnter2D(contact) : hunter->OnCollisionEnter2D(contact);
        if (firstTouch < 0) firstTouch = w.now();
        ++next;
      }
      int before = w.engine().reloads();
      w.frame();
      if (w.engine().reloads() > before && reloadedAt < 0) reloadedAt = w.now();
    }
    EXPECT_EQ(w.engine().reloads(), c.reloads);
    EXPECT_NEAR(reloadedAt - firstTouch, 0.4, kFrame + 1e-6);
    EXPECT_EQ(w.find("Hunter")->transform().position(), (Vec3{4, 0, 0})) << "the scene starts afresh";
  }
}

TEST(enemy, OtherTagsEndNothing) {
  ObstacleWorld w(hunterScene("0"));
  w.start();
  auto* hunter = w.find("Hunter")->getComponent<game::enemy>();
  for (const char* other : {"Shield", "Main Camera"}) {
    hunter->OnTriggerEnter2D(Contact2D{w.find(other)});
    hunter->OnCollisionEnter2D(Contact2D{w.find(other)});
  }
  w.run(1);
  EXPECT_EQ(w.engine().reloads(), 0);
}

// A turret at the origin with its spawn point as a child, 1 unit along its own x.
struct TurretRun {
  ObstacleWorld world{R"({"objects": [
      {"name": "Turret", "id": "t", "components": [{"class": "shootHexa", "prefab": "@shot", "spawnpoint": "#t/Muzzle"}],
       "children": [{"name": "Muzzle", "position": [1, 0]}]},
      {"name": "Shield", "tag": "handle"}]})"};
  Ref<GameObject> turret;
  std::vector<double> shots;
  std::vector<std::pair<double, float>> turns;  // time, rotation after the step
  TurretRun() {
    world.addTemplate("shot", R"({"name": "Shot"})");
    world.start();
    turret = world.find("Turret");
  }
  game::shootHexa& t() { return *turret->getComponent<game::shootHexa>(); }
  void run(double seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) {
      float rot = turret->transform().rotation();
      size_t count = world.scene().roots().size();
      world.frame(kFrame);
      for (size_t k = count; k < world.scene().roots().size(); ++k) shots.push_back(world.now());
      if (turret->transform().rotation() != rot) turns.emplace_back(world.now(), turret->transform().rotation());
    }
  }
};

void expectTimes(const std::vector<double>& got, const std::vector<double>& want, double tolerance, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tolerance) << what << " " << i;
}

// Each timed wait ends on the first frame at or after its time, so it may run up to a frame long.
void expectGap(double from, double to, double seconds, const char* what) {
  EXPECT_GE(to - from, seconds - kFrame - 1e-6) << what;
  EXPECT_LE(to - from, seconds + kFrame + 1e-6) << what;
}

TEST(shootHexa, BurstsOfFourThenTurnsOfThirtyThenSixtyDegrees) {
  TurretRun r;
  r.run(7.5);
  // The timings as a player sees them: first shot at 0.7 s, fourth at 2.8, turns at 2.9, 3.0 and 3.1,
  // the next shot at 3.8 (later values drift by up to a frame per wait).
  ASSERT_GE(r.shots.size(), 5u);
  ASSERT_GE(r.turns.size(), 3u);
  expectTimes({r.shots.begin(), r.shots.begin() + 4}, {0.7, 1.4, 2.1, 2.8}, kFrame + 1e-6, "shot");
  expectTimes({r.turns[0].first, r.turns[1].first, r.turns[2].first}, {2.9, 3.0, 3.1}, 3 * kFrame, "turn step");
  EXPECT_NEAR(r.shots[4], 3.8, 4 * kFrame);

  ASSERT_EQ(r.shots.size(), 9u);
  ASSERT_EQ(r.turns.size(), 9u) << "three steps the first time, six the second";
  expectGap(r.shots[3], r.turns[0].first, 0.1, "wait before the first step");
  for (size_t i : {1u, 2u, 4u, 5u, 6u, 7u, 8u}) expectGap(r.turns[i - 1].first, r.turns[i].first, 0.1, "between steps");
  expectGap(r.turns[2].first, r.shots[4], 0.7, "the turn's end to the next shot");
  for (size_t i : {5u, 6u, 7u}) expectGap(r.shots[i - 1], r.shots[i], 0.7, "between shots");
  expectGap(r.shots[7], r.turns[3].first, 0.1, "second turn");
  expectGap(r.turns[8].first, r.shots[8], 0.7, "after the second turn");
  for (size_t i = 0; i < 9; ++i) EXPECT_NEAR(r.turns[i].second, 10.0 * (i + 1), 1e-3) << "10 degrees a step";
  EXPECT_EQ(r.t().rotCount, 2);

  // Shots come out of the spawn point, which turns with the turret.
  GameObject* last = r.world.scene().roots().back().get();
  EXPECT_EQ(last->name(), "Shot");
  EXPECT_NEAR(last->transform().rotation(), 90, 1e-3);
  EXPECT_NEAR(last->transform().position().y, 1, 1e-4);
}

TEST(shootHexa, ShieldCollisionWhileFiringStopsItForGood) {
  TurretRun r;
  r.run(1.5);
  r.t().OnCollisionEnter2D(Contact2D{r.world.find("Shield")});
  r.run(6);
  EXPECT_EQ(r.shots.size(), 2u);
  EXPECT_TRUE(r.turns.empty());
  EXPECT_TRUE(r.turret->activeSelf());
}

TEST(shootHexa, ShieldCollisionDuringATurnResumesFiringWhenTheTurnEnds) {
  TurretRun r;
  r.run(3.0);
  r.t().OnCollisionEnter2D(Contact2D{r.world.find("Shield")});
  r.run(1.2);  // past the next shot (3.8 s), short of the one after (4.5 s)
  ASSERT_EQ(r.turns.size(), 3u);
  ASSERT_EQ(r.shots.size(), 5u);
  expectGap(r.turns[2].first, r.shots[4], 0.7, "firing resumes after the turn");
}

TEST(shootHexa, ShieldEntryHidesTheTurretForGood) {
  TurretRun r;
  r.run(1.0);
  r.t().OnTriggerEnter2D(Contact2D{r.world.find("Turret")});
  EXPECT_TRUE(r.turret->activeSelf()) << "its own tag is not the shield's";
  r.t().OnTriggerEnter2D(Contact2D{r.world.find("Shield")});
  EXPECT_FALSE(r.turret->activeSelf());
  EXPECT_FALSE(r.t().startspawn);
  r.run(5);
  EXPECT_EQ(r.shots.size(), 1u);
}

}  // namespace
