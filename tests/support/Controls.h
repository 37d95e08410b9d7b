// Tapping an interface control the way a finger does: down on its centre for a frame, then up.
#pragma once
#include <string>

#include "platform/Engine.h"
#include "platform/ui/Ui.h"

namespace testing_support {

// False when no visible, enabled control is bound to `op` ("playgame", "RateStar 3").
inline bool tapControl(eng::Engine& engine, const std::string& op, double frameSeconds) {
  auto found = eng::ui::findControl(op);
  if (!found) return false;
  engine.input().press(found->center);
  engine.frame(frameSeconds);
  engine.input().release();
  engine.frame(frameSeconds);
  return true;
}

}  // namespace testing_support
