// tapboxSc: a box that shrinks at the shield's first hit and grows heavy at the second.
#pragma once
#include "platform/math/Vec.h"
#include "platform/scene/Behaviour.h"

namespace game {

class tapboxSc : public eng::Behaviour {
 public:
  int taps = 0;
  int scalingFramesLeft = 0;
  eng::Vec3 size{};  // the scale it shrinks towards

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const eng::Contact2D& c) override;
};

}  // namespace game
