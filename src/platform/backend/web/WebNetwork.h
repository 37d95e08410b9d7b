// Reachability in the browser: navigator.onLine, which is false only when the device has no network.
#pragma once
#include "platform/device/Network.h"

namespace eng::web {

class WebNetwork final : public Network {
 public:
  bool reachable() const override;
};

}  // namespace eng::web
