// The autoplay player on the real game: its finger keeps to its skill's speed, it answers a new
// threat no sooner than its reaction delay (and then saves the cookie), every skill gets the same
// course from one seed, and the idle player touches nothing after play but the give-up control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AutoPlayer.h"
#include "core/SceneHelpers.h"
#include "core/SimProbe.h"
#include "obstacles/FollowThePath.h"
#include "obstacles/Wave.h"
#include "platform/physics/Physics.h"
#include "platform/render/Sprite.h"
#include "support/Launch.h"

using game::AutoPlayer;
using testing_support::Launch;

namespace {

struct Played {
  std::unique_ptr<Launch> game;
  AutoPlayer* player = nullptr;
};

Played withPlayer(AutoPlayer::Skill skill, uint64_t seed, int gems = -1) {
  Played p;
  auto player = [&](eng::Engine& engine) {
    p.player = &engine.addSystemFirst<AutoPlayer>();
    p.player->configure(skill, seed);
  };
  p.game = std::make_unique<Launch>(testing_support::Stored{.ints = {{"gamesplay", 4}}, .gems = gems},
                                    testing_support::LaunchOptions{.seed = seed, .firstSystems = player});
  return p;
}

// Watches the pointer after every frame: its speed, and where it went down.
struct PointerWatch {
  eng::Engine& engine;
  float mostPixelsPerSecond = 0;
  double lastMove = -1;
  double firstMoveAfter = -1;  // the first move after `since`
  double since = 1e9;
  std::vector<std::string> pressedIn;  // the run's state at each press
  eng::Vec2 at{};
  bool held = false;

  explicit PointerWatch(eng::Engine& e) : engine(e), at(e.input().pointerPosition()), held(e.input().pointerHeld()) {}
  void frame(Launch& game) {
    const std::string state = game::describeRun().state;
    game.frames(1);
    const eng::Input& in = engine.input();
    const float moved = distance(in.pointerPosition(), at);
    if (moved > 0) {
      mostPixelsPerSecond = std::max(mostPixelsPerSecond, moved / static_cast<float>(Launch::kFrame));
      lastMove = engine.time().realtime();
      if (lastMove > since && firstMoveAfter < 0) firstMoveAfter = lastMove;
    }
    if (in.pointerHeld() && !held) pressedIn.push_back(state);
    at = in.pointerPosition();
    held = in.pointerHeld();
  }
};

// Takes away every section and loose thing, and stops the climb, so only what a test adds moves.
void emptyTheCourse(Launch& game) {
  game.climb().cameraSpeed = 0;
  game::LevelsManager& lm = game.levels();
  for (eng::GameObject* section : {lm.newLevel.get(), lm.curLevel.get(), lm.oldLevel.get()})
    if (section) game.engine().scene().destroy(section);
  if (eng::GameObject* start = game.engine().scene().find("Level_Start")) game.engine().scene().destroy(start);
  game::destroyAllWithTag("Obstacle");
  game::destroyAllWithTag("Gem");
}

// A ball aimed at the cookie from the upper right, drawn as a player would see it; it reaches the
// shield's height a second after it appears, which leaves even a novice time to meet it.
eng::GameObject& throwAtCookie(Launch& game) {
  eng::GameObject& ball = game.engine().scene().create("Ball");
  ball.setTag("Obstacle");
  ball.addComponent<eng::SpriteRenderer>()->size = {0.5f, 0.5f};
  ball.addComponent<eng::CircleCollider2D>()->setRadius(0.25f);
  auto* body = ball.addComponent<eng::Rigidbody2D>();
  body->setGravityScale(0);
  const eng::Vec3 cookie = game.cookie().transform().position();
  const eng::Vec2 from{2.2f, 5.0f};
  ball.transform().setPosition(cookie + eng::Vec3(from));
  body->setVelocity((-from).normalized() * 2.5f);
  return ball;
}

TEST(AutoPlayerScenario, TheFingerKeepsToItsSpeedAndAnswersAThreatOnlyAfterTheReactionDelay) {
  struct Case {
    AutoPlayer::Skill skill;
    AutoPlayer::Limits limits;
  };
  for (const Case& c : {Case{AutoPlayer::Skill::Expert, {0.25f, 3}}, Case{AutoPlayer::Skill::Novice, {0.5f, 1.5f}}}) {
    const AutoPlayer::Skill skill = c.skill;
    const AutoPlayer::Limits limits = c.limits;
    SCOPED_TRACE(limits.reactionSeconds);
    Played p = withPlayer(skill, 5);
    Launch& game = *p.game;
    PointerWatch watch(game.engine());
    // The run under way, then an empty course with the shield held still: what the course itself
    // throws is not this test's business.
    for (int i = 0; i < 20 / Launch::kFrame && game::describeRun().state != "running"; ++i) watch.frame(game);
    emptyTheCourse(game);
    for (int i = 0; i < 200 && !(watch.held && game.engine().time().realtime() - watch.lastMove > 1); ++i)
      watch.frame(game);
    ASSERT_TRUE(watch.held);
    ASSERT_EQ(game::describeRun().state, "running");

    const double thrown = game.engine().time().realtime();
    throwAtCookie(game);
    watch.since = thrown;
    for (int i = 0; i < 3 / Launch::kFrame; ++i) watch.frame(game);
    const double answered = watch.firstMoveAfter;

    EXPECT_LE(watch.mostPixelsPerSecond, limits.widthsPerSecond * game.engine().screen().width * 1.001f);
    ASSERT_GT(answered, 0) << "the finger never moved";
    EXPECT_GE(answered - thrown, limits.reactionSeconds - 1e-6) << "the finger moved before the player could see";
    EXPECT_EQ(game::describeRun().state, "running") << "the ball reached the cookie";
  }
}

TEST(AutoPlayerScenario, ADartCarriedAlongItsPathIsMetBeforeItReachesTheCookie) {
  // A dart's path sets its position every frame: its body's velocity reads nothing, and only what
  // the eyes see from glimpse to glimpse shows it coming. It crosses from an upper corner straight
  // through the cookie, a second from the shield's height.
  for (float side : {-1.0f, 1.0f}) {
    SCOPED_TRACE(side);
    Played p = withPlayer(AutoPlayer::Skill::Expert, 7);
    Launch& game = *p.game;
    for (int i = 0; i < 20 / Launch::kFrame && game::describeRun().state != "running"; ++i) game.frames(1);
    emptyTheCourse(game);
    game.seconds(1.5);
    const eng::Vec3 cookie = game.cookie().transform().position();
    eng::GameObject& wave =
        game.engine().scene().instantiate(game.engine().content().prototype("obstacles/wave"), cookie, 0);
    auto* w = wave.getComponent<game::Wave>();
    ASSERT_NE(w, nullptr);
    w->count = 1;
    w->speed = 50;
    w->delay = 0.2f;
    const eng::Vec2 path[] = {{3.2f, 4.2f}, {2.1f, 2.8f}, {1.0f, 1.4f}, {-0.3f, -0.4f}};
    for (int k = 0; k < 4; ++k)
      wave.findChild("P" + std::to_string(k + 1))
          ->transform()
          .setPosition(cookie + eng::Vec3{side * path[k].x, path[k].y, 0});
    eng::Ref<eng::GameObject> dart;
    for (int i = 0; i < 3 / Launch::kFrame && game::describeRun().state == "running"; ++i) {
      game.frames(1);
      for (eng::GameObject* o : game.engine().scene().findAllWithTag("Obstacle"))
        if (o->getComponent<game::FollowThePath>() && o->activeInHierarchy()) dart = o;
    }
    EXPECT_EQ(game::describeRun().state, "running") << "the dart reached the cookie";
    ASSERT_TRUE(dart) << "the wave released no dart, or it flew off";
    EXPECT_FALSE(dart->getComponent<game::FollowThePath>()->movingIsActive) << "nothing stopped the dart";
  }
}

TEST(AutoPlayerScenario, ATapToBurstBoxOnItsWayToTheCookieIsTapped) {
  Played p = withPlayer(AutoPlayer::Skill::Expert, 2);
  Launch& game = *p.game;
  for (int i = 0; i < 5 / Launch::kFrame; ++i) game.frames(1);
  emptyTheCourse(game);
  game.frames(5);
  eng::GameObject& box = game.engine().scene().instantiate(game.engine().content().prototype("obstacles/tap-burst"));
  eng::GameObject* piece = box.findChild("Piece0");
  ASSERT_NE(piece, nullptr);
  // It slides down towards the cookie from above and to the left, moved by position.
  const eng::Vec3 cookie = game.cookie().transform().position();
  const eng::Vec3 from{-1.5f, 4, 0};
  bool burst = false;
  for (int i = 0; i < 2 / Launch::kFrame && !burst; ++i) {
    box.transform().setPosition(cookie + from * (1 - i * Launch::kFrame / 2.5f));
    game.frames(1);
    burst = piece->parent() != &box;
  }
  EXPECT_TRUE(burst) << "the box was not tapped";
}

TEST(AutoPlayerScenario, OneSeedGivesEveryPlayerTheSameCourse) {
  // The course is the spawn order the run starts with and what is placed from it: the player's own
  // draws must not move the game's. An idle player's run may end early (a hunter's catch ends it
  // with a reload and no panel), so the orders are compared whole and the placements while every
  // first run lasts.
  std::vector<std::vector<std::string>> orders, courses;
  for (AutoPlayer::Skill skill : {AutoPlayer::Skill::Idle, AutoPlayer::Skill::Novice, AutoPlayer::Skill::Expert}) {
    Played p = withPlayer(skill, 11);
    Launch& game = *p.game;
    std::vector<std::string> placed, order;
    int level = -1;
    const int reloads = game.engine().reloads();
    for (int i = 0; i < 70 / Launch::kFrame; ++i) {
      game.frames(1);
      const std::string state = game::describeRun().state;
      if (state != "running" && state != "start" && state != "intro") break;
      if (game.engine().reloads() != reloads) break;
      game::LevelsManager& lm = game.levels();
      if (order.empty() && state == "running")
        for (auto& section : lm.newarray) order.push_back(section ? section->name() : "");
      if (lm.currentLevel != level && lm.newLevel) placed.push_back(lm.newLevel->name());
      level = lm.currentLevel;
    }
    orders.push_back(order);
    courses.push_back(placed);
  }
  ASSERT_GE(orders[0].size(), 61u);
  EXPECT_EQ(orders[0], orders[1]);
  EXPECT_EQ(orders[0], orders[2]);
  size_t common = std::min({courses[0].size(), courses[1].size(), courses[2].size()});
  ASSERT_GE(common, 1u);
  for (auto& c : courses) c.resize(common);
  EXPECT_EQ(courses[0], courses[1]);
  EXPECT_EQ(courses[0], courses[2]);
}

TEST(AutoPlayerScenario, TheIdlePlayerTouchesNothingAfterPlayButTheGiveUpControl) {
  // Gems enough for a revive: the idle player still gives up.
  Played p = withPlayer(AutoPlayer::Skill::Idle, 3, 30);
  Launch& game = *p.game;
  PointerWatch watch(game.engine());
  // The course may end the idle run by itself; otherwise an obstacle lands on the cookie.
  for (int i = 0; i < 12 / Launch::kFrame && game::describeRun().state != "revive"; ++i) watch.frame(game);
  if (game::describeRun().state != "revive") game.dropObstacleOnCookie();
  const int reloads = game.engine().reloads();
  for (int i = 0; i < 10 / Launch::kFrame && game.engine().reloads() == reloads; ++i) watch.frame(game);

  EXPECT_EQ(game.engine().reloads(), reloads + 1) << "the run did not end";
  EXPECT_EQ(watch.pressedIn, (std::vector<std::string>{"start", "revive"}));
  EXPECT_EQ(p.player->taps("playgame"), 1);
  EXPECT_EQ(p.player->taps("explodeCookie"), 1);
  EXPECT_EQ(p.player->taps("Revive"), 0);
}

}  // namespace
