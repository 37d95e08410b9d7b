// rotateClock: a clock hand that swings once, step by step, after the shield enters.
#pragma once
#include "platform/scene/Behaviour.h"

namespace game {

class rotateClock : public eng::Behaviour {
 public:
  int rot = 0;  // mode: 2 turns forwards, 4 backwards, anything else never turns
  bool isrot = false;
  int rotVar = 0;  // steps made

  void Update() override;
  void OnTriggerEnter2D(const eng::Contact2D& c) override;

 private:
  float framesDue_ = 0;  // 60 Hz frames passed and not yet stepped
};

}  // namespace game
