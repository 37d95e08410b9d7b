// rotationSC: a bar that spins by a fixed angle every frame until the shield hits it.
#pragma once
#include "platform/scene/Behaviour.h"

namespace game {

class rotationSC : public eng::Behaviour {
 public:
  float rot = 0;    // degrees per frame in use
  float speed = 0;  // 0 or less: a random 0.3 to 0.7

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const eng::Contact2D& c) override;
};

}  // namespace game
