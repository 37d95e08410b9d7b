// Pausing the run when the game loses the player's attention (window unfocused, page hidden).
#pragma once

namespace game {

// Pauses a run that is under way, through the pause control's own operation; does nothing on the
// start screen or when the run already stands still (paused, revive offer, video, burst).
void pauseRunningRun();

}  // namespace game
