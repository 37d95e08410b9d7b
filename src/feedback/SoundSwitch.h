// The sound switch as the game's feedback reads it: sounds and vibration only while it is on.
#pragma once
#include <vector>

namespace game {

// The stored switch, read at the moment of asking: "music" 2 is off; anything else (even never set) is on.
bool soundOn();
// Vibrates the device with `pattern` (milliseconds of buzz, pause, buzz, ...) while the sound is
// on; nothing where the device cannot vibrate.
void buzz(const std::vector<int>& pattern);

}  // namespace game
