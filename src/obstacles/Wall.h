// Wall: the clean-up wall that removes obstacles leaving the play area.
#pragma once
#include "platform/scene/Behaviour.h"

namespace game {

class Wall : public eng::Behaviour {
 public:
  void OnTriggerExit2D(const eng::Contact2D& c) override;
};

}  // namespace game
