// Playing a sound when an object is shown.
#include "feedback/SoundOnShow.h"

#include "feedback/GameSounds.h"
#include "feedback/SoundSwitch.h"

namespace game {

void SoundOnShow::onActiveChanged(bool live) {
  eng::Behaviour::onActiveChanged(live);
  if (!live) return;
  if (GameSounds* sounds = GameSounds::inScene()) sounds->play(sound);
  game::buzz(buzz);
}

}  // namespace game
