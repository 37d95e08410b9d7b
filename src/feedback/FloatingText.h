// A label that floats up and fades, then goes: the "+1" over a gem taken.
#pragma once
#include "feedback/Fade.h"
#include "platform/scene/Behaviour.h"

namespace game {

class FloatingText : public eng::Behaviour {
 public:
  float rise = 150;       // reference pixels over its life
  float seconds = 0.75f;  // real time, so it floats on while the run stands still

  void Start() override;
  void Update() override;
  float age() const { return age_; }

 private:
  Fade fade_;
  float age_ = 0;
};

}  // namespace game
