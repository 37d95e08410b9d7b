// Reset: development aid, the R key reloads the current scene.
#pragma once
#include "platform/scene/Behaviour.h"

namespace game {

class Reset : public eng::Behaviour {
 public:
  void Update() override;
};

}  // namespace game
