// Reading the sound switch for sounds and vibration.
#include "feedback/SoundSwitch.h"

#include "platform/Engine.h"
#include "platform/device/Vibration.h"
#include "platform/store/KeyValueStore.h"

namespace game {

bool soundOn() { return eng::Engine::exists() && eng::store().getInt("music") != 2; }

void buzz(const std::vector<int>& pattern) {
  if (soundOn()) eng::vibrate(pattern);
}

}  // namespace game
