// The autoplay player: taps play, meets the obstacle nearest to hitting the cookie with the
// shield, picks up gems on the way, and settles the revive panel, all through the pointer input a
// finger would give.
#pragma once
#include <map>
#include <optional>
#include <string>

#include "platform/Engine.h"
#include "platform/math/Vec.h"

namespace game {

class AutoPlayer : public eng::System {
 public:
  // Feeds the pointer for the coming frame. The system must run before the interface's input
  // system, so that its taps reach the controls in the same frame.
  void beginFrame() override;

  void setEnabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }
  // Taps given so far, by operation ("playgame", "Revive", ...).
  int taps(const std::string& op) const;

 private:
  // A tap on the first control bound to `op`; false when there is none on screen.
  bool tapControl(const std::string& op);
  void steerShield();
  void letGo();

  bool enabled_ = true;
  bool releasePending_ = false;
  bool dragging_ = false;
  int idleFrames_ = 0;
  int waitFrames_ = 0;
  std::map<std::string, int> taps_;
};

}  // namespace game
