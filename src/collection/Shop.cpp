// Buying the viewed item with gems, and unlocking it with rewarded videos: the load panel, the
// request and the credit of each finished video (never the revive video's).
#include <string>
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
  const bool characters = ischar == kCharacters;
  if (!characters && ischar != kCookies) return;
  std::vector<int>& counters = characters ? CharVideoAds : CookieVideoAds;
  std::vector<float>& states = characters ? charArray : cookieArray;
  if (!inRange(ind, counters.size()) || !inRange(ind, states.size())) return;
  counters[ind] -= 1;
  if (counters[ind] < 1) states[ind] = kOwned;
  if (characters) {
    StoredArrays::SaveInts("wsxnko", counters);
    StoredArrays::SaveFloats("cvbnm", states);
    characterSelect(ind);
  } else {
    StoredArrays::SaveInts("wsxnk", counters);
    StoredArrays::SaveFloats("fghjk", states);
    cookieSelect(ind);
  }
}
