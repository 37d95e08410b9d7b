// Watching the level for round numbers and playing the banner.
#include "feedback/LevelBanner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "core/LevelsManager.h"
#include "core/SceneHelpers.h"
#include "platform/Engine.h"

namespace game {

void LevelBanner::Update() {
  GameManager* hub = GameManager::gm.get();
  LevelsManager* levels = hub ? hub->lm.get() : nullptr;
  if (!levels) return;
  const int level = levels->currentLevel;
  // Only a level reached during a run: not the one a run starts from.
  if (hub->play && seen_ >= 0 && level > seen_ && every > 0 && level % every == 0) begin(level);
  seen_ = hub->play ? level : -1;
  if (!showing_) return;

  age_ += eng::time().deltaTime();
  const float t = age_ / std::max(0.1f, seconds);
  if (t >= 1) {
    show(banner, false);
    fade_.set(1);
    showing_ = 0;
    return;
  }
  // Pops in from a little small past its size and back (an ease with overshoot), and fades over
  // the last quarter.
  const float in = std::min(1.0f, age_ / 0.35f) - 1;
  const float back = 1 + 2.70158f * in * in * in + 1.70158f * in * in;
  const float pop = 0.6f + 0.4f * back;
  if (banner) banner->transform().setLocalScale({pop, pop, 1});
  fade_.set(t < 0.75f ? 1 : 1 - (t - 0.75f) / 0.25f);
}

void LevelBanner::begin(int level) {
  if (!banner) return;
  setText(label, "Level " + std::to_string(level));
  if (fade_.empty()) fade_.collect(*banner);
  show(banner, true);
  showing_ = level;
  age_ = 0;
}

}  // namespace game
