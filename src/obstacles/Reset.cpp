// Reloads the scene now loaded when R went down this frame.
#include "obstacles/Reset.h"

#include "platform/Engine.h"

namespace game {

void Reset::Update() {
  if (eng::input().keyDown("r")) eng::engine().loadScene(eng::engine().sceneIndex());
}

}  // namespace game
