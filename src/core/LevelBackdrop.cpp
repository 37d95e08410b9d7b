// Backdrop panels follow the level stream: whenever a section becomes the newest, a panel of its
// level's look is placed at its origin. They are drawn only: no collider, no body, no random draw.
#include "core/LevelBackdrop.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/LevelsManager.h"
#include "platform/scene/Scene.h"

namespace game {

namespace {

// Whether a placed section is a copy of one of the bonus sections (copies keep their template's name).
bool isBonus(const LevelsManager& levels, const eng::GameObject& section) {
  return std::any_of(levels.BonusLevels.begin(), levels.BonusLevels.end(),
                     [&](const auto& b) { return b && b->name() == section.name(); });
}

}  // namespace

const eng::GameObject* LevelBackdrop::lookFor(int level, bool bonus) const {
  if (bonus && bonusLook) return bonusLook.get();
  if (looks.empty()) return nullptr;
  const int block = std::max(0, level) / std::max(1, blockSize);
  return looks[static_cast<size_t>(block) % looks.size()].get();
}

void LevelBackdrop::Start() {
  // The start section sits at the scene's origin, at the level a run starts from.
  GameManager* hub = GameManager::gm.get();
  const int level = hub && hub->lm ? hub->lm->currentLevel : 0;
  const eng::GameObject* start = eng::scene().find("Level_Start");
  place(level, false, start ? start->transform().position().y : 0);
}

void LevelBackdrop::Update() {
  GameManager* hub = GameManager::gm.get();
  LevelsManager* levels = hub ? hub->lm.get() : nullptr;
  if (!levels || !levels->newLevel || levels->newLevel.get() == lastSection_.get()) return;
  lastSection_ = levels->newLevel;
  place(levels->currentLevel, isBonus(*levels, *levels->newLevel), levels->newLevel->transform().position().y);
}

void LevelBackdrop::place(int level, bool bonus, float originY) {
  const eng::GameObject* look = lookFor(level, bonus);
  if (!look) return;
  eng::GameObject& panel = eng::scene().instantiate(*look, {0, originY, 0}, 0);
  // Every other level mirrored, so a block's panels do not repeat one another exactly.
  if (level % 2 == 1) panel.transform().setLocalScale({-1, 1, 1});
  panels_.push_back(&panel);
  while (static_cast<int>(panels_.size()) > std::max(1, panelsKept)) {
    eng::scene().destroy(panels_.front().get());
    panels_.erase(panels_.begin());
  }
}

}  // namespace game
