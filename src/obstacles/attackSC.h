// attackSC: an attacker that slides along its own x axis once the cookie comes into its area.
#pragma once
#include "platform/scene/Behaviour.h"

namespace game {

class attackSC : public eng::Behaviour {
 public:
  bool ismove = false;  // also cleared by a DeactTrigger child

  void FixedUpdate() override;
  void OnTriggerEnter2D(const eng::Contact2D& c) override;
};

}  // namespace game
