// The autoplay player's judgement on glimpses made by hand: where it sends the shield when places
// to keep out of (things that wake at a touch) stand beside and above it.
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

}  // namespace
