// Motion counted per frame is counted in frames of a 60 Hz display: none while time stands still
// (pause, the revive offer), half a frame's worth on a 120 Hz display, exactly one at 60 frames a
// second. The time scale otherwise plays no part, as for any per-frame motion.
#pragma once
#include <algorithm>

#include "platform/Engine.h"

namespace game {

inline float framesAt60() {
  const eng::Time& t = eng::time();
  if (t.timeScale() == 0) return 0;
  // A long frame counts no more than the physics steps it may run, so nothing jumps through a wall.
  const float longest = static_cast<float>(t.maxStepsPerFrame()) * t.fixedDeltaTime() * 60.0f;
  return std::min(t.unscaledDeltaTime() * 60.0f, longest);
}

}  // namespace game
