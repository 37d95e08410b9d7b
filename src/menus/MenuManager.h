// The screen-level controls around a run on the hub: pausing and resuming (the dialogs, the
// collection screen and links join here).
#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

class MenuManager : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> btn_pause;  // the pause control
  eng::Ref<eng::GameObject> btn_play;   // the resume control

  void Start() override;

  void PlayGame();
  void PauseGame();
};
