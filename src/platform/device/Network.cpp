// Reaching the current engine's reachability service.
#include "platform/device/Network.h"

namespace eng {

Network* network() { return Engine::exists() ? Engine::current().system<Network>() : nullptr; }

bool networkReachable() {
  Network* n = network();
  return n && n->reachable();
}

}  // namespace eng
