// Reachability set from outside: tests and the headless runner's "network on|off".
#pragma once
#include "platform/device/Network.h"

namespace eng {

class ScriptedNetwork : public Network {
 public:
  explicit ScriptedNetwork(bool reachable = true) : reachable_(reachable) {}
  bool reachable() const override { return reachable_; }
  void setReachable(bool on) { reachable_ = on; }

 private:
  bool reachable_;
};

}  // namespace eng
