// The autoplay player's eyes on the real game: eyes that keep their index of the scene from frame
// to frame see exactly what eyes looking for the first time see, while the course changes shape
// and things are hidden, shown, untagged and destroyed between two looks; and the ring its
// glimpses are kept in reads back in order.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/AutoPlayer.h"
#include "core/AutoPlayerSight.h"
#include "core/SimProbe.h"
#include "platform/physics/Physics.h"
#include "platform/render/Sprite.h"
#include "support/Launch.h"

using testing_support::Launch;

namespace {

std::unique_ptr<Launch> played(uint64_t seed) {
  auto player = [&](eng::Engine& engine) {
    engine.addSystemFirst<game::AutoPlayer>().configure(game::AutoPlayer::Skill::Expert, seed);
  };
  return std::make_unique<Launch>(testing_support::Stored{.ints = {{"gamesplay", 4}}},
                                  testing_support::LaunchOptions{.seed = seed, .firstSystems = player});
}

int levelShown() { return std::stoi(game::describeRun().level); }

// What a glimpse says, as values to compare: the cookie and shield, then each thing with its
// outline, then each place to keep out of.
std::vector<float> said(const game::Glimpse& g) {
  std::vector<float> out{float(g.cookieSeen), g.cookie.x, g.cookie.y,     g.cookieRadius, float(g.shieldSeen),
                         g.shield.x,          g.shield.y, g.shieldHalf.x, g.shieldHalf.y, float(g.things.size())};
  for (const game::SeenThing& t : g.things) {
    out.insert(out.end(), {float(t.id), float(t.threat), float(t.gem), float(t.tappable), float(t.turret), t.position.x,
                           t.position.y, t.rotation, float(t.round), float(t.ownMotion), t.velocity.x, t.velocity.y,
                           t.spin, float(t.shape.size())});
    for (const game::SeenDisc& d : t.shape) out.insert(out.end(), {d.at.x, d.at.y, d.radius});
  }
  for (const game::SeenZone& z : g.zones) out.insert(out.end(), {z.lo.x, z.lo.y, z.hi.x, z.hi.y});
  return out;
}

void expectSame(const game::Glimpse& kept, const game::Glimpse& fresh) {
  EXPECT_EQ(said(kept), said(fresh));
  ASSERT_EQ(kept.things.size(), fresh.things.size());
  for (size_t i = 0; i < kept.things.size(); ++i) EXPECT_EQ(kept.things[i].id, fresh.things[i].id);
}

TEST(AutoPlayerSight, KeptEyesSeeWhatFreshEyesSeeThroughAPlayedRun) {
  for (uint64_t seed : {1u, 3u}) {
    SCOPED_TRACE(seed);
    auto game = played(seed);
    game::Eyes kept;
    size_t seenThings = 0;
    for (int i = 0; i < 45 / Launch::kFrame; ++i) {
      game->frames(1);
      if (game::describeRun().state != "running") continue;
      const double now = game->engine().time().realtime();
      const game::Glimpse a = kept.look(now, levelShown());
      const game::Glimpse b = game::Eyes{}.look(now, levelShown());
      seenThings += a.things.size();
      ASSERT_NO_FATAL_FAILURE(expectSame(a, b)) << "frame " << i;
      if (HasFailure()) return;
    }
    EXPECT_GT(seenThings, 100u) << "the run showed too little to compare";
  }
}

TEST(AutoPlayerSight, KeptEyesFollowAThingHiddenShownUntaggedAndDestroyed) {
  auto game = played(2);
  for (int i = 0; i < 20 / Launch::kFrame && game::describeRun().state != "running"; ++i) game->frames(1);
  ASSERT_EQ(game::describeRun().state, "running");
  eng::GameObject& ball = game->engine().scene().create("Ball");
  ball.setTag("Obstacle");
  ball.addComponent<eng::SpriteRenderer>()->size = {0.5f, 0.5f};
  ball.addComponent<eng::CircleCollider2D>()->setRadius(0.25f);
  ball.transform().setPosition(game->cookie().transform().position() + eng::Vec3{1, 3, 0});
  const std::uint64_t id = ball.serial();
  game::Eyes kept;
  struct Step {
    const char* what;
    std::function<void()> change;
    bool seen;
  };
  const Step steps[] = {
      {"placed", [] {}, true},
      {"hidden", [&] { ball.setActive(false); }, false},
      {"shown", [&] { ball.setActive(true); }, true},
      {"untagged", [&] { ball.setTag("Untagged"); }, false},
      {"tagged again", [&] { ball.setTag("Obstacle"); }, true},
      {"destroyed", [&] { game->engine().scene().destroy(&ball); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    game->frames(1);
    const double now = game->engine().time().realtime();
    const game::Glimpse a = kept.look(now, levelShown());
    expectSame(a, game::Eyes{}.look(now, levelShown()));
    EXPECT_EQ(a.find(id) != nullptr, step.seen);
  }
}

TEST(AutoPlayerSight, GlimpsesKeepTheirOrderAsTheRingWrapsAndGrows) {
  // Pushes and drops from the front, as the player's memory does with frames of changing length;
  // the ring must read back as a queue would, across wraps and growth from a wrapped state.
  struct Case {
    const char* pattern;  // '+' a new glimpse, '-' the oldest dropped, 'c' all forgotten
  };
  for (const Case& c :
       {Case{"+++--+++++-+-+-++++++"}, Case{"++-++-++-++-+++++++--"}, Case{"+++c++-+++-c+"}, Case{"+-+-+-+-++++"}}) {
    SCOPED_TRACE(c.pattern);
    game::Glimpses ring;
    std::deque<double> expected;
    double next = 0;
    for (const char* p = c.pattern; *p; ++p) {
      if (*p == '+') {
        game::Glimpse& g = ring.push();
        g.clear();
        g.time = ++next;
        g.things.push_back({});
        expected.push_back(next);
      } else if (*p == '-') {
        ring.pop_front();
        expected.pop_front();
      } else {
        ring.clear();
        expected.clear();
      }
      ASSERT_EQ(ring.size(), expected.size());
      for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ring[i].time, expected[i]) << "at " << i;
        EXPECT_EQ(ring[i].things.size(), 1u);
      }
    }
  }
}

}  // namespace
