// The autoplay player's judgement on glimpses made by hand: where it sends the shield when places
// to keep out of (things that wake at a touch) stand beside and above it, and that a thing flying
// at the cookie is met however far off and fast it comes.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "core/AutoPlayerPlan.h"

namespace {

using game::Glimpse;
using game::Goal;
using game::SeenZone;

// The screen at level 20 (the shield's band reaches well above the cookie), cookie at the origin.
Glimpse screenAt(double clock, eng::Vec2 shield, std::vector<SeenZone> zones) {
  Glimpse g;
  g.time = g.clock = clock;
  g.camera = {0, 3.5f};
  g.halfWidth = 3.375f;
  g.halfHeight = 6;
  g.screenWidth = 1080;
  g.screenHeight = 1920;
  g.cookieSeen = g.shieldSeen = true;
  g.shield = shield;
  g.level = 20;
  g.zones = std::move(zones);
  return g;
}

TEST(AutoPlayerPlan, AShieldAtTheEdgeOfAPlaceToKeepOutOfLeavesByItsOwnSideInsteadOfCrossingIt) {
  // A clock beside the lane at the shield's height, the shield waiting just left of its reach;
  // higher up on the left a rain cloud takes that side. The only free place ahead is right of the
  // clock, but going there now would brush the clock on the way.
  const SeenZone clock{{0.4f, 1.9f}, {1.6f, 3.1f}}, cloud{{-2.0f, 5.0f}, {-0.2f, 6.0f}};
  for (float offset : {0.004f, -0.004f, 0.3f}) {  // on the edge, just outside it, and well inside
    SCOPED_TRACE(offset);
    const float edge = clock.lo.x - 0.8f - 0.35f;  // the shield's half width and the room kept
    const eng::Vec2 shield{edge + offset, 2.5f};
    game::Glimpses seen;
    for (int i = 0; i < 20; ++i) seen.push_back(screenAt(i * 0.02, shield, {clock, cloud}));
    const std::set<std::uint64_t> tapped;
    const game::Situation s{seen, seen.size() - 1, 0.25f, 20.25f, shield, shield, 0, true, tapped, 0, 0};
    const Goal goal = game::choose(s);
    EXPECT_EQ(goal.kind, Goal::Kind::Hover);
    EXPECT_LT(goal.at.x, clock.lo.x) << "the shield is sent across the clock";
  }
}

TEST(AutoPlayerPlan, AThingFlyingAtTheCookieIsMetWhateverItsSpeedAndDistance) {
  // A ball on a straight flight at the cookie from above, seen for the last 0.4 s, due at the cookie
  // within the player's horizon; far off and fast, or near and slow, or falling faster as it comes.
  struct Case {
    float speed, acceleration, seconds;  // seconds until it would reach the cookie
  };
  for (const Case& c : {Case{1.5f, 0, 2.3f}, Case{6, 0, 2.0f}, Case{20, 0, 1.2f}, Case{40, 0, 2.4f},
                        Case{2, 9.8f, 2.2f}, Case{60, 0, 2.4f}}) {
    SCOPED_TRACE(testing::Message() << c.speed << " " << c.acceleration << " " << c.seconds);
    const eng::Vec2 shield{0, 2.5f};
    // Distance covered until the touch: d = v s + a s^2 / 2, from the cookie's centre outwards.
    const float start = c.speed * c.seconds + 0.5f * c.acceleration * c.seconds * c.seconds;
    game::Glimpses seen;
    for (int i = 0; i < 20; ++i) {
      const double clock = i * 0.02;
      game::Glimpse g = screenAt(clock, shield, {});
      const float t = static_cast<float>(clock - 19 * 0.02);  // now is the last glimpse
      const float v = c.speed + c.acceleration * t;
      g.discs.push_back({{0, 0}, 0.25f});
      game::SeenThing ball;
      ball.id = 7;
      ball.threat = ball.round = ball.ownMotion = true;
      ball.position = {0.3f, start - c.speed * t - 0.5f * c.acceleration * t * t};
      ball.velocity = {0, -v};
      ball.shape = {g.discs.data(), 1};
      g.things.push_back(ball);
      seen.push_back(std::move(g));
    }
    const std::set<std::uint64_t> tapped;
    const game::Situation s{seen, seen.size() - 1, 0.25f, 20.25f, shield, shield, 0, true, tapped, 0, 0};
    const Goal goal = game::choose(s);
    EXPECT_EQ(goal.kind, Goal::Kind::Block);
    EXPECT_EQ(goal.id, 7u);
  }
}

}  // namespace
