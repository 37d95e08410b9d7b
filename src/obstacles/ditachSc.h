// ditachSc: a fixed part that the shield's hit turns loose.
#pragma once
#include "platform/scene/Behaviour.h"

namespace game {

class ditachSc : public eng::Behaviour {
 public:
  void OnCollisionEnter2D(const eng::Contact2D& c) override;
};

}  // namespace game
