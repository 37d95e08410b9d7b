// DeactTrigger: the child part of a hanging or attacking obstacle that reacts to any hit.
#pragma once
#include "platform/scene/Behaviour.h"

namespace game {

class DeactTrigger : public eng::Behaviour {
 public:
  bool isverticle = false;
  bool isfall = false;

  void OnCollisionEnter2D(const eng::Contact2D& c) override;
};

}  // namespace game
