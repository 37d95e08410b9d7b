// Pause and resume: time, the shield's sound and the swap of the two controls.
#include "menus/MenuManager.h"

#include "core/SceneHelpers.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"

namespace game {

namespace {
// Pausing sets the time scale to 0 and resuming sets it back to 1. The sound is looked up by tag
// on each call, and a missing object or audio source just skips that step.
eng::AudioSource* shieldSound() {
  eng::GameObject* o = game::firstWithTag("handle");
  return o ? o->getComponent<eng::AudioSource>() : nullptr;
}
}  // namespace

void MenuManager::Start() {
  game::show(quitpanel, false);
  game::show(btn_play, false);
}

void MenuManager::PlayGame() {
  eng::time().setTimeScale(1);
  game::show(btn_pause, true);
  game::show(btn_play, false);
  if (eng::AudioSource* sound = shieldSound()) sound->play();
}

void MenuManager::PauseGame() {
  if (eng::AudioSource* sound = shieldSound()) sound->pause();
  eng::time().setTimeScale(0);
  game::show(btn_pause, false);
  game::show(btn_play, true);
}

// Leaves the time scale alone, so it neither pauses nor resumes; a later PlayGame or PauseGame
// would show a control again.
void MenuManager::withdrawPause() {
  game::show(btn_pause, false);
  game::show(btn_play, false);
}

}  // namespace game
