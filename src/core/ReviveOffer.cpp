// The revive offer: on an obstacle hit, continue for 25 gems or a rewarded video while revives are
// left, otherwise burst the cookie.
#include <utility>

#include "core/Cookie.h"
#include "core/LevelsManager.h"
#include "core/SceneHelpers.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "shield/HandleMovement.h"

namespace game {

namespace {

using eng::store;

constexpr int kReviveVideoMarker = 12;

Cookie* theCookie() {
  eng::GameObject* o = game::firstWithTag("Cookie");
  return o ? o->getComponent<Cookie>() : nullptr;
}

eng::AudioSource* handleSound() {
  eng::GameObject* o = game::firstWithTag("handle");
  return o ? o->getComponent<eng::AudioSource>() : nullptr;
}

}  // namespace

void LevelsManager::setUpVideos() {
  eng::RewardedVideos* videos = eng::rewardedVideos();
  if (!videos) return;
  videos->addListener(*this);
  videos->initialize(eng::engine().content().setting("adGameId"), testMode);
  LoadRewardedVideo();
}

void LevelsManager::LoadRewardedVideo() {
  if (eng::RewardedVideos* videos = eng::rewardedVideos()) videos->load(videoAdID);
}

void LevelsManager::gameOvr() {
  const int w = getgem();
  if (chances < 1) {
    game::show(StartAgain, false);
    if (Cookie* cookie = theCookie()) cookie->FGameover();
    return;
  }
  if (w >= kReviveCost) {
    if (eng::AudioSource* sound = handleSound()) sound->pause();
    game::showChild(StartAgain, 2, false);
    game::showChild(StartAgain, 1, true);
  } else {
    game::showChild(StartAgain, 1, false);
    game::showChild(StartAgain, 2, true);
  }
  eng::time().setTimeScale(0);
  game::show(StartAgain, true);
  if (FinalGem)
    if (auto* label = FinalGem->getComponent<eng::Text>()) label->text = "Available:" + std::to_string(getgem());
}

void LevelsManager::clearCourse() {
  game::destroyAllWithTag("Obstacle");
  game::destroyAllWithTag("Gem");
}

void LevelsManager::resetHandle() {
  if (eng::GameObject* o = game::firstWithTag("handle"))
    if (auto* handle = o->getComponent<HandleMovement>()) handle->resetCharacter();
}

void LevelsManager::Revive() {
  chances -= 1;
  setGem(getgem() - kReviveCost);
  clearCourse();
  eng::time().setTimeScale(1);
  resetHandle();
  game::show(StartAgain, false);
}

void LevelsManager::ShowVideoAd() {
  eng::RewardedVideos* videos = eng::rewardedVideos();
  if (videos && videos->isReady(videoAdID)) {
    store().setInt("redtg", kReviveVideoMarker);
    game::show(StartAgain, false);
    chances -= 1;
    reviveVideoShowing_ = true;
    videos->show(videoAdID);
  } else {
    LoadRewardedVideo();
  }
}

void LevelsManager::onVideoFinished(const std::string& placement, eng::ShowResult result) {
  (void)placement;
  if (result == eng::ShowResult::Finished) isrewarded = true;
  // Both this manager and the collection screen hear every video; only the revive video this
  // manager showed itself may clear the course, take a chance or move the shield.
  if (!std::exchange(reviveVideoShowing_, false)) return;
  switch (result) {
    case eng::ShowResult::Failed:
      eng::log::warning("The ad did not finish due to an error.");
      // Back to the offer, rather than a run stopped at time scale 0 with nothing to press.
      game::show(StartAgain, true);
      // The collection clears the marker only on a finished video: left at 12, it would swallow
      // the next unlock video's credit, even in a later launch.
      store().setInt("redtg", 0);
      break;
    case eng::ShowResult::Skipped:
      // The chance taken when the video was shown stays spent.
      game::show(StartAgain, true);
      store().setInt("redtg", 0);
      break;
    case eng::ShowResult::Finished:
      chances -= 1;
      clearCourse();
      eng::time().setTimeScale(1);
      resetHandle();
      break;
  }
}

void LevelsManager::explodeCookie() {
  eng::time().setTimeScale(1);
  game::show(StartAgain, false);
  if (Cookie* cookie = theCookie()) cookie->FGameover();
}

}  // namespace game
