// The climb: the main camera rises a fixed amount every physics step while a run is on.
#pragma once
#include "core/StraySweep.h"
#include "platform/scene/Behaviour.h"

namespace game {

class CameraMovement : public eng::Behaviour {
 public:
  static constexpr float kClimbSpeed = 0.04f;
  // World units per physics step.
  float cameraSpeed = kClimbSpeed;

  void FixedUpdate() override;
  // Clears away the strays the climb leaves behind.
  void Update() override;

 private:
  StraySweep strays_;
};

}  // namespace game
