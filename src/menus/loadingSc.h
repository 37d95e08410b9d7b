// A waiting indicator: the label on this object shows one to four dots, growing each second.
#pragma once
#include "platform/scene/Behaviour.h"

namespace game {

class loadingSc : public eng::Behaviour {
 public:
  float count = 5;  // seconds, counted down; the dots follow it

  void Update() override;
};

}  // namespace game
