// enableAnimation: the object's animation waits for the shield.
#pragma once
#include "platform/scene/Behaviour.h"

namespace game {

class enableAnimation : public eng::Behaviour {
 public:
  void Start() override;
  void OnTriggerEnter2D(const eng::Contact2D& c) override;
};

}  // namespace game
