// A phone call or a switch to another app pauses the run, as the pause control would.
#include "menus/FocusPause.h"

#include "core/GameManager.h"
#include "core/SimProbe.h"
#include "menus/MenuManager.h"

namespace game {

void pauseRunningRun() {
  GameManager* hub = GameManager::gm.get();
  if (!hub || !hub->Mm) return;
  std::string state = describeRun().state;
  if (state == "running" || state == "intro") hub->Mm->PauseGame();
}

}  // namespace game
