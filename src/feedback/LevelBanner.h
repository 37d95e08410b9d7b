// A banner across the run each time the level reaches a round number (every 10 levels).
#pragma once
#include "feedback/Fade.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Ui.h"

namespace game {

class LevelBanner : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> banner;  // hidden until a round level is reached
  eng::Ref<eng::Text> label;         // on the banner: "Level " and the level
  int every = 10;
  float seconds = 2.0f;  // of the run's time: the banner stands still with the run

  void Update() override;
  // The level the banner shows now, 0 while it is not shown.
  int showing() const { return showing_; }

 private:
  void begin(int level);
  int seen_ = -1;
  int showing_ = 0;
  float age_ = 0;
  Fade fade_;
};

}  // namespace game
