// rainDropSc: rain across the screen, started and then stopped by the shield.
#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace game {

class rainDropSc : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> raindrop;  // the drop template
  eng::Ref<eng::GameObject> spawnobj;  // the height and rotation drops start with
  float RainIntensity = 0;             // seconds between drops
  float count = 0;                     // countdown, seconds
  bool startRain = false;

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(const eng::Contact2D& c) override;

 private:
  float framesDue_ = 0;  // with no interval: 60 Hz frames passed since the last drop
};

}  // namespace game
