// The headless set-up: which systems run without a window, and what the script can reach.
#include "SimHooks.h"

namespace sim {

Hooks installHeadless(eng::Engine& /*engine*/, const std::filesystem::path& /*dataDir*/) {
  Hooks h;
  return h;
}

}  // namespace sim
