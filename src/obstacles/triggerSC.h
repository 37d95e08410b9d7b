// triggerSC: the shield's entry sends three child parts falling upwards, once.
#pragma once
#include "platform/scene/Behaviour.h"

namespace game {

class triggerSC : public eng::Behaviour {
 public:
  void OnTriggerEnter2D(const eng::Contact2D& c) override;
};

}  // namespace game
