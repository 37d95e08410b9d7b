// The autoplay player: plays like a person with one finger. It sees what is on screen with a
// reaction delay, moves its finger no faster than a hand can, drags the shield into the way of what
// would reach the cookie, taps tap-to-burst boxes, picks up gems when it is safe, and settles the
// start screen and the revive panel, all through the pointer input a finger would give.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/AutoPlayerSight.h"
#include "platform/Engine.h"
#include "platform/math/Vec.h"
#include "platform/time/Random.h"

namespace game {

class AutoPlayer : public eng::System {
 public:
  // `Idle` taps play, gives up on the revive panel and otherwise never touches the screen.
  enum class Skill { Idle, Novice, Expert };
  struct Limits {
    float reactionSeconds;  // it acts on what it saw this long ago
    float widthsPerSecond;  // the finger's top speed, in screen widths
  };
  static std::optional<Skill> skillNamed(std::string_view name);
  static Limits limitsOf(Skill skill);

  // Feeds the pointer for the coming frame. The system must run before every system that reads
  // input (added with addSystemFirst), so that its taps reach world objects and controls alike.
  void beginFrame() override;
  void sceneUnloading() override;

  void setEnabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }
  // The player's skill, and the seed of its own random stream (its aim is a little off, as a
  // hand's is); the game's draws never come from it.
  void configure(Skill skill, uint64_t seed);
  Skill skill() const { return skill_; }
  // Taps given so far, by operation ("playgame", "Revive", ...).
  int taps(const std::string& op) const;

 private:
  struct Commanded {
    double time;
    float x;  // shield x relative to the cookie, as the finger put it
  };

  void menus(const std::string& state);
  // Moves the finger towards `to` (screen pixels) as far as its speed allows; true on arrival.
  bool reach(eng::Vec2 to);
  bool tapAt(eng::Vec2 screen);
  void tapControl(const std::string& op);
  void press();
  void letGo();
  void play(int level);
  void forget();

  bool enabled_ = true;
  Skill skill_ = Skill::Expert;
  eng::Random random_{1};
  std::map<std::string, int> taps_;

  // The finger.
  bool placed_ = false;
  eng::Vec2 finger_{};
  bool held_ = false;
  bool releasePending_ = false;
  double releasedAt_ = -1e9;
  float grabOffset_ = 0;

  // What it has seen, newest last, and what it has made of it.
  Eyes eyes_;
  Glimpses seen_;
  std::deque<Commanded> commanded_;
  std::set<std::uint64_t> tapped_;
  bool shieldKnown_ = false;
  eng::Vec2 shield_{};  // relative to the cookie
  std::uint64_t goalId_ = 0;
  float aimError_ = 0;
  float hoverX_ = 0;

  std::string state_;
  double stateSince_ = 0;
  double menuWait_ = 0;
};

}  // namespace game
