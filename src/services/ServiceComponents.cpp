// Field tables and operations of the device services' behaviours.
#include "core/GameComponents.h"
#include "platform/scene/Registry.h"
#include "services/Screenshot.h"
#include "services/TimeManager.h"

namespace game {

// Enters TimeManager and Screenshot in the engine's registry, with the fields and operations that
// can be reached by name. The names are plain strings, so renaming a C++ member does not rename
// its entry.
void registerServiceComponents() {
  eng::Registry::instance()
      .add<TimeManager>("TimeManager")
      .field("contestPanel", &TimeManager::contestPanel)
      .op("checkDate", &TimeManager::checkDate);
  // filePaths has no entry: takeSS fills it during a share.
  eng::Registry::instance()
      .add<Screenshot>("Screenshot")
      .field("gameObjects", &Screenshot::gameObjects)
      .field("packageName", &Screenshot::packageName)
      .op("shareWapp", &Screenshot::shareWapp)
      .op("shareInsta", &Screenshot::shareInsta)
      .op("shareFB", &Screenshot::shareFB)
      .op("shareTweet", &Screenshot::shareTweet)
      .op("shareAll", &Screenshot::shareAll)
      .op("takescreenshot", &Screenshot::takescreenshot);
}

}  // namespace game
