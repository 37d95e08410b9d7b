// The camera climb, one fixed rise per physics step (so it slows and stops with the time scale).
#include "core/CameraMovement.h"

#include "core/GameManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"

namespace game {

void CameraMovement::FixedUpdate() {
  GameManager* hub = GameManager::gm.get();
  if (!hub || !hub->play) return;
  eng::Vec3 p = transform().position();
  transform().setPosition({p.x, p.y + cameraSpeed, p.z});
}

void CameraMovement::Update() {
  auto* cam = gameObject().getComponent<eng::Camera>();
  if (!cam) return;
  const eng::Vec2 centre = transform().position().xy(), half{cam->halfWidth(), cam->halfHeight()};
  strays_.sweep(centre - half, centre + half);
}

}  // namespace game
