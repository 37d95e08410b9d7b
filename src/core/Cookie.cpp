// The cookie: score by height, section ends and obstacle hits reported to the level manager, and
// the slow-motion burst that closes a run.
#include "core/Cookie.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "core/LevelsManager.h"
#include "core/SceneHelpers.h"
#include "menus/MenuManager.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/fx/Fragments.h"
#include "platform/store/KeyValueStore.h"

namespace game {

int Cookie::scoreAt(float y) { return std::max(0, static_cast<int>(std::floor(y)) - kScoreBase); }

void Cookie::Start() {
  GameManager* hub = GameManager::gm.get();
  if (hub && hub->GameplayUI)
    if (eng::GameObject* label = hub->GameplayUI->findChild("ScorePlaceholder/Score"))
      ScoreText = label->getComponent<eng::Text>();
}

void Cookie::Update() { game::setText(ScoreText, std::to_string(scoreAt(transform().position().y))); }

void Cookie::OnTriggerEnter2D(const eng::Contact2D& contact) {
  if (!contact.other) return;
  GameManager* hub = GameManager::gm.get();
  LevelsManager* levels = hub ? hub->lm.get() : nullptr;
  if (!levels) return;
  if (contact.other->compareTag("Obstacle")) {
    // A burst cookie is gone: what still falls into its place ends nothing a second time.
    if (!burst_) levels->gameOvr();
  } else if (contact.other->compareTag("LevelEnd")) {
    contact.other->setTag("Untagged");
    levels->SpawnLevel();
    levels->updateLevel(false);
  }
}

void Cookie::FGameover() {
  if (burst_) return;
  burst_ = true;
  if (GameManager* hub = GameManager::gm.get(); hub && hub->Mm) hub->Mm->withdrawPause();
  if (auto* fragments = gameObject().getComponent<eng::Fragmenter>()) fragments->explode();
  game::show(upperbox, true);
  if (eng::store().getInt("music") != 2)
    if (auto* sound = gameObject().getComponent<eng::AudioSource>()) sound->play();
  transform().setLocalScale({0, 0, 0});
  eng::time().setTimeScale(kBurstTimeScale);
  StartSequence(gameOvr());
}

eng::Sequence Cookie::gameOvr() {
  co_await eng::WaitSeconds{kBurstSeconds};
  eng::time().setTimeScale(1);
  if (GameManager* hub = GameManager::gm.get(); hub && hub->lm) hub->lm->FinalGameOver();
}

}  // namespace game
