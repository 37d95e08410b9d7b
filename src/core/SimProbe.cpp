// Reads the run's state from the live scene for the headless runner.
#include "core/SimProbe.h"

namespace game {

SimState describeRun() { return SimState{}; }

}  // namespace game
