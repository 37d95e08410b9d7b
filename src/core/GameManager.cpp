// The hub publishes itself, measures the playfield and links the managers on its own object.
#include "core/GameManager.h"

#include "core/LevelsManager.h"
#include "menus/MenuManager.h"
#include "platform/render/Camera.h"

namespace game {

eng::Ref<GameManager> GameManager::gm;

void GameManager::Awake() {
  gm = this;
  if (eng::Camera* cam = eng::Camera::main()) {
    float top = cam->viewportToWorldPoint({0.5f, 1, 0}).y;
    float right = cam->viewportToWorldPoint({1, 0.5f, 0}).x;
    float bottom = cam->viewportToWorldPoint({0.5f, 0, 0}).y;
    float left = cam->viewportToWorldPoint({0, 0.5f, 0}).x;
    cameraEdges = {top, right, bottom, left};
  }
  lm = gameObject().getComponent<LevelsManager>();
  Mm = gameObject().getComponent<MenuManager>();
  GameplayUI = gameObject().findChild("GameplayUI");
}

}  // namespace game
