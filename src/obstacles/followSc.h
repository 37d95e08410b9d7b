// followSc: a chaser that homes in on the cookie once the shield has entered its area.
#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace game {

class followSc : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> player;
  bool ismove = false;

  void Update() override;
  void OnTriggerEnter2D(const eng::Contact2D& c) override;
};

}  // namespace game
