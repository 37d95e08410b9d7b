// One place that lists every built-in component class of the engine.
#include "platform/EngineComponents.h"

namespace eng {

void registerEngineComponents() {
  static bool done = false;
  if (done) return;
  done = true;
}

}  // namespace eng
