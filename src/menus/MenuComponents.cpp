// Field tables and operations of the menus' behaviours.
#include "core/GameComponents.h"
#include "menus/Countdown.h"
#include "menus/MenuManager.h"
#include "platform/scene/Registry.h"

namespace game {

void registerMenuComponents() {
  eng::Registry::instance()
      .add<MenuManager>("MenuManager")
      .field("btn_pause", &MenuManager::btn_pause)
      .field("btn_play", &MenuManager::btn_play)
      .op("PlayGame", &MenuManager::PlayGame)
      .op("PauseGame", &MenuManager::PauseGame);
  eng::Registry::instance()
      .add<Countdown>("Countdown")
      .field("lines", &Countdown::lines)
      .field("secondsPerLine", &Countdown::secondsPerLine);
}

}  // namespace game
