// movingBallSc: a ball shuttling between obstacles until the shield stops it.
#pragma once
#include "platform/scene/Behaviour.h"

namespace game {

class movingBallSc : public eng::Behaviour {
 public:
  int left = 0;  // 1: along own +x, 2: along own -x, 4: stopped for good
  bool isalive = true;
  float speed = 0;  // units per frame; 0 or less: 0.05

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const eng::Contact2D& c) override;
};

}  // namespace game
