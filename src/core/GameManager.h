// The game hub: the one shared object every behaviour reaches the managers and the play flag through.
#pragma once
#include "platform/math/Vec.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace game {

class LevelsManager;
class MenuManager;

class GameManager : public eng::Behaviour {
 public:
  // The hub of the scene now running; reads as none between scenes.
  static eng::Ref<GameManager> gm;

  // Visible playfield measured once: x = top edge y, y = right edge x, z = bottom edge y, w = left edge x.
  eng::Vec4 cameraEdges{};
  // A run is in progress.
  bool play = false;
  eng::Ref<LevelsManager> lm;
  eng::Ref<MenuManager> Mm;
  eng::Ref<eng::GameObject> GameplayUI;

  void Awake() override;
};

}  // namespace game
