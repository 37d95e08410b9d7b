// Network reachability: whether the device has a network it could reach a service through.
#pragma once
#include "platform/Engine.h"

namespace eng {

class Network : public System {
 public:
  virtual bool reachable() const = 0;
};

// The current engine's reachability service, or nullptr when the host added none.
Network* network();
// True when a service is installed and reports the network reachable.
bool networkReachable();

}  // namespace eng
