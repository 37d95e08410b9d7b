// Buying the viewed item with gems, and unlocking it with rewarded videos: the load panel, the
// request and the credit of each finished video (never the revive video's).
#include <string>
#include <utility>
#include <vector>

#include "collection/inventoryManager.h"
#include "core/GameManager.h"
#include "core/LevelsManager.h"
#include "core/SceneHelpers.h"
#include "menus/DeviceLinks.h"
#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "services/StoredArrays.h"

namespace game {

namespace {

LevelsManager* levels() {
  GameManager* hub = GameManager::gm.get();
  return hub ? hub->lm.get() : nullptr;
}

bool inRange(int i, size_t n) { return i >= 0 && static_cast<size_t>(i) < n; }

}  // namespace

void inventoryManager::BuyProd() {
  LevelsManager* lm = levels();
  if (!lm) return;
  const bool characters = ischar == kCharacters;
  if (!characters && ischar != kCookies) return;
  const std::vector<int>& prices = characters ? Charprice : CookiePrice;
  std::vector<float>& states = characters ? charArray : cookieArray;
  if (!inRange(ind, prices.size()) || !inRange(ind, states.size())) return;

  const int have = lm->getgem();
  if (have < prices[ind]) return;
  lm->setGem(have - prices[ind]);
  if (gems)
    if (auto* t = gems->getComponent<eng::Text>()) t->text = std::to_string(lm->getgem());
  states[ind] = kOwned;
  if (characters) {
    StoredArrays::SaveFloats("cvbnm", states);
    characterSelect(ind);
  } else {
    StoredArrays::SaveFloats("fghjk", states);
    cookieSelect(ind);
  }
}

void inventoryManager::LoadRewardedVideo() {
  eng::log::info("loadrewarded");
  videoList_ = ischar;
  videoIndex_ = ind;
  showloading();
  if (eng::RewardedVideos* videos = eng::rewardedVideos()) videos->load(videoID);
  showVideo = true;
}

void inventoryManager::showloading() {
  const bool online = game::device::isReachable();
  eng::Text* message = nullptr;
  if (LoadPanel)
    if (eng::GameObject* card = LoadPanel->child(0))
      if (eng::GameObject* label = card->child(2)) message = label->getComponent<eng::Text>();
  if (message) message->text = online ? "Loading" : "No Internet";
  game::show(LoadPanel, true);
  if (!online) StartSequence(hideinternet());
}

eng::Sequence inventoryManager::hideinternet() {
  co_await eng::WaitSeconds{kNoInternetSeconds};
  hideloading();
}

void inventoryManager::hideloading() {
  if (anim2) anim2->setBool("isreverse", true);
  StartSequence(destQuit2());
}

eng::Sequence inventoryManager::destQuit2() {
  co_await eng::WaitSeconds{kCloseSeconds};
  game::show(LoadPanel, false);
}

void inventoryManager::Update() {
  if (!showVideo) return;
  eng::RewardedVideos* videos = eng::rewardedVideos();
  if (!videos || !videos->isReady(videoID)) return;
  hideloading();
  videos->show(videoID);
  showVideo = false;
}

void inventoryManager::onVideoFinished(const std::string&, eng::ShowResult result) {
  if (result == eng::ShowResult::Failed) {
    eng::log::warning("The ad did not finish due to an error.");
    return;
  }
  if (result != eng::ShowResult::Finished) return;
  eng::KeyValueStore& store = eng::store();
  if (store.getInt("redtg") == kReviveVideoMarker) {
    eng::time().setTimeScale(1);
    store.setInt("redtg", 0);
    return;
  }
  // The item the video was asked for, not the one on view now; a video nobody here asked for
  // credits nothing.
  const int list = std::exchange(videoList_, 0);
  const int index = std::exchange(videoIndex_, -1);
  const bool characters = list == kCharacters;
  if (!characters && list != kCookies) return;
  std::vector<int>& counters = characters ? CharVideoAds : CookieVideoAds;
  std::vector<float>& states = characters ? charArray : cookieArray;
  if (!inRange(index, counters.size()) || !inRange(index, states.size())) return;
  counters[index] -= 1;
  // Only a locked item becomes owned: the chosen one keeps its 1.1, so one item stays chosen.
  if (counters[index] < 1 && states[index] == kLocked) states[index] = kOwned;
  if (characters) {
    StoredArrays::SaveInts("wsxnko", counters);
    StoredArrays::SaveFloats("cvbnm", states);
  } else {
    StoredArrays::SaveInts("wsxnk", counters);
    StoredArrays::SaveFloats("fghjk", states);
  }
  // The view shows what it showed, brought up to date.
  if (ischar == kCharacters)
    characterSelect(ind);
  else if (ischar == kCookies)
    cookieSelect(ind);
}

}  // namespace game
