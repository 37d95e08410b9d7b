// popupBallsSC: a fountain throwing a ball straight up every 0.1 seconds.
#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace game {

class popupBallsSC : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> balls;  // the ball template
  float spawntime = 0;              // countdown, seconds

  void Start() override;
  void Update() override;
};

}  // namespace game
