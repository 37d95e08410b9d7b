// Finding the current engine's vibrator.
#include "platform/device/Vibration.h"

namespace eng {

void vibrate(const std::vector<int>& pattern) {
  if (!Engine::exists() || pattern.empty()) return;
  if (Vibrator* v = Engine::current().system<Vibrator>()) v->vibrate(pattern);
}

}  // namespace eng
