// One place that lists every behaviour class of the game.
#include "core/GameComponents.h"

#include "platform/EngineComponents.h"

namespace game {

void registerGameComponents() {
  eng::registerEngineComponents();
  static bool done = false;
  if (done) return;
  done = true;
  registerCoreComponents();
  registerShieldComponents();
  registerMenuComponents();
  registerServiceComponents();
  registerObstacleComponents();
  registerCollectionComponents();
  registerFeedbackComponents();
}

}  // namespace game
