// A picked-up gem's icon: flies to the gem counter, counts itself there and goes.
#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Ui.h"

namespace game {

class disableSc : public eng::Behaviour {
 public:
  static constexpr float kBlendPerSecond = 6;

  eng::Ref<eng::Text> gems;
  bool ismove = false;
  eng::Ref<eng::GameObject> destGem;

  void FixedUpdate() override;
  void OnTriggerEnter2D(const eng::Contact2D& contact) override;
};

}  // namespace game
