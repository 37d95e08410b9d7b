// DisableCollision: a hinged part that the shield knocks loose.
#pragma once
#include "platform/scene/Behaviour.h"

namespace game {

class DisableCollision : public eng::Behaviour {
 public:
  void OnCollisionEnter2D(const eng::Contact2D& c) override;
};

}  // namespace game
