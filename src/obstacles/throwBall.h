// throwBall: a throwing animation held back until the shield enters.
#pragma once
#include "platform/scene/Behaviour.h"

namespace game {

class throwBall : public eng::Behaviour {
 public:
  bool trig = false;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(const eng::Contact2D& c) override;
};

}  // namespace game
