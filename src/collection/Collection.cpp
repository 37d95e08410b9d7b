// The collection's records on set-up, viewing an item and choosing it.
#include <string>
#include <vector>

#include "collection/inventoryManager.h"
#include "core/GameManager.h"
#include "core/LevelsManager.h"
#include "core/SceneHelpers.h"
#include "platform/Engine.h"
#include "services/StoredArrays.h"

namespace game {

namespace {

// Keeps the two lists of the collection, characters and cookies, in step with their stored records
// and shows the item being viewed. Start loads counters and states and opens the character panel.
// Viewing goes through characterSelect or cookieSelect, which note the item in ind and ischar and
// pass its state to showItem. finalSelect acts on those two fields, then saves under the keys
// Start reads. Lookups by index fall back to a default when a list is too short.
template <class T>
T entry(const std::vector<T>& list, int i, T fallback) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[i] : fallback;
}

// Video counters as stored, or the content's when nothing is stored. A record shorter than the
// list (items added since) keeps its entries and takes the content's for the new items.
void setUpCounters(const std::string& key, std::vector<int>& counters, size_t items) {
  std::vector<int> stored = StoredArrays::LoadInts(key);
  if (stored.empty()) {
    StoredArrays::SaveInts(key, counters);
    return;
  }
  if (stored.size() < items) {
    // Appends only the missing tail: with 3 stored, 5 items and 5 counters, counters[3] and
    // counters[4] are added and the first three stay as stored.
    for (size_t i = stored.size(); i < items && i < counters.size(); ++i) stored.push_back(counters[i]);
    StoredArrays::SaveInts(key, stored);
  }
  counters = std::move(stored);
}

// State codes as stored, or a first launch's (item 0 chosen, the rest locked). A record shorter
// than the list keeps its entries and the new items come locked.
void setUpStates(const std::string& key, std::vector<float>& states, const std::vector<eng::Sprite>& sprites,
                 const eng::Ref<eng::GameObject>& shownOn) {
  states = StoredArrays::LoadFloats(key);
  if (states.empty()) {
    states.assign(sprites.size(), inventoryManager::kLocked);
    // With no sprites the list stays empty and there is no item 0 to choose.
    if (!states.empty()) states[0] = inventoryManager::kChosen;
    StoredArrays::SaveFloats(key, states);
    return;
  }
  if (states.size() < sprites.size()) {
    states.resize(sprites.size(), inventoryManager::kLocked);
    StoredArrays::SaveFloats(key, states);
  }
  // Puts the chosen item's sprite on the object that shows it. A first launch has returned by now
  // and leaves that object's sprite alone.
  for (size_t i = 0; i < states.size() && i < sprites.size(); ++i)
    if (states[i] == inventoryManager::kChosen && shownOn)
      if (auto* r = shownOn->getComponent<eng::SpriteRenderer>()) r->sprite = sprites[i];
}

void putSprite(const eng::Ref<eng::GameObject>& on, const eng::Sprite& sprite) {
  if (!on) return;
  if (auto* r = on->getComponent<eng::SpriteRenderer>()) r->sprite = sprite;
}

void setLabel(const eng::Ref<eng::GameObject>& on, std::string text) {
  if (!on) return;
  if (auto* t = on->getComponent<eng::Text>()) t->text = std::move(text);
}

// The text sits on the control's first child, not on the control; a missing control, child or text
// is passed over.
void setChildLabel(eng::Component* control, std::string text) {
  if (!control) return;
  if (eng::GameObject* c = control->gameObject().child(0))
    if (auto* t = c->getComponent<eng::Text>()) t->text = std::move(text);
}

void showControl(eng::Component* control, bool on) {
  if (control) control->gameObject().setActive(on);
}

// Gives 0 while the hub or its lm is not there.
int balance() {
  GameManager* hub = GameManager::gm.get();
  return hub && hub->lm ? hub->lm->getgem() : 0;
}

}  // namespace

// Counters and states are loaded before anything is shown, because showItem draws on both. The
// listener is added before initialize, so it is in place for whatever that call reports.
void inventoryManager::Start() {
  setUpCounters("wsxnko", CharVideoAds, char_sprites.size());
  setUpCounters("wsxnk", CookieVideoAds, cookie_Sprites.size());
  videoID = kPlacement;
  setLabel(gems, std::to_string(balance()));
  setUpStates("cvbnm", charArray, char_sprites, handleSp);
  setUpStates("fghjk", cookieArray, cookie_Sprites, cookieSp);
  // Shows item 0 as a starting point; showChar then moves to the chosen character, if there is
  // one.
  characterSelect(0);
  showChar();
  if (eng::RewardedVideos* videos = eng::rewardedVideos()) {
    videos->addListener(*this);
    videos->initialize(eng::engine().content().setting("adGameId"), testMode);
  }
}

// Sets every control for one item. Locked with counter kGemItem shows the buy button and price;
// locked with counter 3 shows the video button marked "x3"; an unlocked item hides both and
// enables select.
void inventoryManager::showItem(float code, int counter, int price) {
  eng::Button* select = btn_select.get();
  const bool locked = code == kLocked;
  if (select) select->interactable = !locked;
  setChildLabel(select, code == kChosen ? "Selected" : locked ? "Locked" : "Select");
  game::show(lockImg, locked);
  const bool forGems = locked && counter == kGemItem;
  const bool forVideos = locked && counter != kGemItem;
  showControl(btn_buy.get(), forGems);
  game::show(txt_buygem, forGems);
  if (forGems) setLabel(txt_buygem, std::to_string(price));
  showControl(btn_videoAd.get(), forVideos);
  if (forVideos) setChildLabel(btn_videoAd.get(), "x" + std::to_string(counter));
}

void inventoryManager::characterSelect(int index) {
  if (sel_img && index >= 0 && static_cast<size_t>(index) < char_sprites.size()) sel_img->sprite = char_sprites[index];
  // Replaces the states in memory with the stored ones, so a change to charArray must be saved
  // before this is called, as finalSelect does. cookieSelect works from memory instead.
  charArray = StoredArrays::LoadFloats("cvbnm");
  ind = index;
  ischar = kCharacters;
  // An index outside the lists shows as a locked gem item at price 0.
  showItem(entry(charArray, index, kLocked), entry(CharVideoAds, index, kGemItem), entry(Charprice, index, 0));
}

void inventoryManager::cookieSelect(int index) {
  if (sel_img && index >= 0 && static_cast<size_t>(index) < cookie_Sprites.size())
    sel_img->sprite = cookie_Sprites[index];
  ind = index;
  ischar = kCookies;
  showItem(entry(cookieArray, index, kLocked), entry(CookieVideoAds, index, kGemItem), entry(CookiePrice, index, 0));
}

void inventoryManager::showChar() { showPanel(true); }

void inventoryManager::showCookie() { showPanel(false); }

void inventoryManager::showPanel(bool characters) {
  game::show(CharPanel, characters);
  game::show(CookiePanel, !characters);
  // Refers to the member vector itself, so it stays valid when characterSelect assigns charArray
  // anew inside the loop.
  const std::vector<float>& states = characters ? charArray : cookieArray;
  const std::vector<eng::Sprite>& sprites = characters ? char_sprites : cookie_Sprites;
  for (size_t i = 0; i < states.size() && i < sprites.size(); ++i) {
    if (states[i] != kChosen) continue;
    if (sel_img) sel_img->sprite = sprites[i];
    if (characters)
      characterSelect(static_cast<int>(i));
    else
      cookieSelect(static_cast<int>(i));
  }
}

// Does not look at the locked code; showItem disables the select button for locked items.
void inventoryManager::finalSelect() {
  // Checks the index before changing anything, so a refusal leaves the states as they were and
  // nothing is saved. With item 0 chosen and ind 2, item 0 becomes owned and item 2 chosen.
  auto choose = [this](std::vector<float>& states, const std::vector<eng::Sprite>& sprites) {
    if (ind < 0 || static_cast<size_t>(ind) >= states.size() || static_cast<size_t>(ind) >= sprites.size())
      return false;
    for (float& s : states)
      if (s == kChosen) s = kOwned;
    states[ind] = kChosen;
    return true;
  };
  if (ischar == kCharacters) {
    if (!choose(charArray, char_sprites)) return;
    putSprite(handleSp, char_sprites[ind]);
    StoredArrays::SaveFloats("cvbnm", charArray);
    characterSelect(ind);
  } else if (ischar == kCookies) {
    if (!choose(cookieArray, cookie_Sprites)) return;
    putSprite(cookieSp, cookie_Sprites[ind]);
    StoredArrays::SaveFloats("fghjk", cookieArray);
    cookieSelect(ind);
  }
}

}  // namespace game
