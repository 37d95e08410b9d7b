// A label that runs through its lines when shown (the "Go!" as the climb begins) and then hides.
#pragma once
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"

namespace game {

class Countdown : public eng::Behaviour {
 public:
  std::vector<std::string> lines;
  float secondsPerLine = 1;

  void Start() override;
  eng::Sequence Run();
};

}  // namespace game
