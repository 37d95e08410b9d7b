// The autoplay player's judgement: how the things it has seen are moving, which of them will reach
// the cookie, and where the shield (or a tap) has to be to stop them.
#pragma once
#include <cstdint>
#include <set>
#include <vector>

#include "core/AutoPlayerSight.h"

namespace game {

// The course of one thing as judged from successive glimpses: a turn round a fixed point (a
// spinning thing, or a swinging one, as a pendulum), or a flight with steady acceleration.
class Foresight {
 public:
  Foresight(const Glimpses& seen, size_t at, const SeenThing& thing);
  eng::Vec2 positionAt(float t) const;
  float rotationAt(float t) const;
  eng::Vec2 discAt(size_t disc, float t) const;

  eng::Vec2 velocity{}, acceleration{};
  float spin = 0, spinAcceleration = 0;  // degrees per second (squared)
  bool turning = false;                  // round `pivot`
  eng::Vec2 pivot{};

 private:
  const SeenThing* thing_;
  std::vector<float> turns_;  // degrees turned, every look-ahead step
  void swing(eng::Vec2 arm);
  float turnAt(float t) const;
};

struct Situation {
  const Glimpses& seen;
  size_t at;         // the glimpse acted on
  float lead;        // seconds from that glimpse until the finger acts
  float speed;       // of the finger, world units per second
  eng::Vec2 shield;  // where the shield is, relative to the cookie
  eng::Vec2 finger;  // where the finger is, relative to the cookie
  float grabOffset;  // shield x minus finger x while held
  bool held;
  const std::set<std::uint64_t>& tapped;
  std::uint64_t previous;  // the thing the last goal was about (0: none)
  float hoverX;            // where the shield waits, relative to the cookie
};

struct Goal {
  enum class Kind { Hover, Block, Gem, Tap };
  Kind kind = Kind::Hover;
  eng::Vec2 at{};  // relative to the cookie: the shield's place, or the point to tap
  std::uint64_t id = 0;
};

Goal choose(const Situation& s);

}  // namespace game
