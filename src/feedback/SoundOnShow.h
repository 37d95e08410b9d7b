// A sound (and a buzz) each time an object is shown: the revive panel, a celebration, a badge.
#pragma once
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"

namespace game {

class SoundOnShow : public eng::Behaviour {
 public:
  std::string sound;      // the name of one of the game's sounds (GameSounds)
  std::vector<int> buzz;  // a vibration pattern to go with it; none when empty

 protected:
  void onActiveChanged(bool live) override;
};

}  // namespace game
