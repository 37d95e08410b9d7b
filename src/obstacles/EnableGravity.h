// EnableGravity: the shield's touch lets every child part fall.
#pragma once
#include "platform/scene/Behaviour.h"

namespace game {

class EnableGravity : public eng::Behaviour {
 public:
  float Grav = 0;  // gravity factor given to the children; 0 or less means 1

  void OnTriggerEnter2D(const eng::Contact2D& c) override;
};

}  // namespace game
