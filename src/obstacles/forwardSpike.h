// forwardSpike: a spike that creeps along its own x axis.
#pragma once
#include "platform/scene/Behaviour.h"

namespace game {

class forwardSpike : public eng::Behaviour {
 public:
  void FixedUpdate() override;
};

}  // namespace game
