// The collection's tiles, the short-of-gems notice and the unlock celebration, drawn from the
// collection's own records every frame.
#include "collection/CollectionTiles.h"

#include <cmath>
#include <numbers>

#include "core/GameManager.h"
#include "core/LevelsManager.h"
#include "core/SceneHelpers.h"
#include "platform/Engine.h"
#include "platform/ui/Ui.h"

namespace game {
namespace {

// Reads a list that may be shorter than the tiles it describes: an index past the end gives the
// fallback instead of reading out of bounds.
template <class T>
T entry(const std::vector<T>& list, size_t i, T fallback) {
  return i < list.size() ? list[i] : fallback;
}

eng::GameObject* child(const eng::Ref<eng::GameObject>& o, const char* path) {
  return o ? o->findChild(path) : nullptr;
}

void labelAt(eng::GameObject* o, const std::string& text) {
  if (!o) return;
  if (auto* t = o->getComponent<eng::Text>()) t->text = text;
}

// Zero when the hub or its levels manager is absent, so the whole price then counts as missing.
int balance() {
  GameManager* hub = GameManager::gm.get();
  return hub && hub->lm ? hub->lm->getgem() : 0;
}

}  // namespace

std::string CollectionTiles::shortText(int missing) {
  return "Need " + std::to_string(missing) + (missing == 1 ? " more gem" : " more gems");
}

void CollectionTiles::Update() {
  inventoryManager* s = shop.get();
  if (!s) return;
  // The tiles are only seen while the collection is open; the unlock watch below runs always.
  const auto* canvas = gameObject().getComponent<eng::Canvas>();
  // An object without a canvas counts as open, so its tiles are still refreshed.
  if (!canvas || canvas->enabled()) {
    showTiles(charTiles, s->charArray, s->CharVideoAds, s->Charprice);
    showTiles(cookieTiles, s->cookieArray, s->CookieVideoAds, s->CookiePrice);
  }
  // Each list is compared with its own copy from the frame before, so an unlock is noticed
  // whichever code caused it, a gem buy or a finished video.
  watchUnlocks(seenChars_, s->charArray, s->char_sprites);
  watchUnlocks(seenCookies_, s->cookieArray, s->cookie_Sprites);
  looked_ = true;

  // Menus run on real time: the screen may be open while the game is stopped.
  const float dt = eng::time().unscaledDeltaTime();
  shake(dt);
  // The countdown runs inside the condition, so the notice is hidden once, on the frame the time
  // crosses zero, and is left alone afterwards.
  if (shortLeft_ > 0 && (shortLeft_ -= dt) <= 0) show(shortNotice, false);
  if (celebrationLeft_ > 0 && (celebrationLeft_ -= dt) <= 0) show(celebration, false);
}

// Tiles and lists are matched by index, and an item without entries shows as locked, for gems, at
// price 0. With state 7.7, a counter of -1 and price 50 show "50" under Price, while a counter of
// 3 shows "x3" under Videos; a chosen or owned item shows neither.
void CollectionTiles::showTiles(const std::vector<ObjectRef>& tiles, const std::vector<float>& states,
                                const std::vector<int>& counters, const std::vector<int>& prices) {
  for (size_t i = 0; i < tiles.size(); ++i) {
    const ObjectRef& tile = tiles[i];
    if (!tile) continue;
    const float code = entry(states, i, inventoryManager::kLocked);
    const bool locked = code == inventoryManager::kLocked;
    const int counter = entry(counters, i, inventoryManager::kGemItem);
    const bool forGems = locked && counter == inventoryManager::kGemItem;
    show(child(tile, "Chosen"), code == inventoryManager::kChosen);
    show(child(tile, "Lock"), locked);
    show(child(tile, "Price"), forGems);
    show(child(tile, "Videos"), locked && !forGems);
    if (forGems) labelAt(child(tile, "Price/Text"), std::to_string(entry(prices, i, 0)));
    if (locked && !forGems) labelAt(child(tile, "Videos/Text"), "x" + std::to_string(counter));
    if (eng::GameObject* art = child(tile, "Art"))
      if (auto* img = art->getComponent<eng::Image>()) img->color.a = locked ? lockedArtAlpha : 1.0f;
  }
}

void CollectionTiles::watchUnlocks(std::vector<float>& seen, const std::vector<float>& states,
                                   const std::vector<eng::Sprite>& sprites) {
  // The first look only records the states, so items already owned when the screen starts are not
  // celebrated.
  if (looked_)
    for (size_t i = 0; i < seen.size() && i < states.size(); ++i)
      if (seen[i] == inventoryManager::kLocked && states[i] != inventoryManager::kLocked && i < sprites.size())
        celebrate(sprites[i]);
  // Copied after the comparison, so one unlock is celebrated once; an entry newly added to the
  // list is compared from the next frame on.
  seen = states;
}

// There is one celebration object, so of several items unlocked in the same frame the last one is
// shown, and a new unlock restarts the time.
void CollectionTiles::celebrate(const eng::Sprite& item) {
  if (!celebration) return;
  if (eng::GameObject* shown = celebration->findChild("Item"))
    if (auto* img = shown->getComponent<eng::Image>()) img->sprite = item;
  // Shown afresh, so its animation starts from the beginning.
  show(celebration, false);
  show(celebration, true);
  celebrationLeft_ = kCelebrationSeconds;
}

void CollectionTiles::BuyShort() {
  inventoryManager* s = shop.get();
  // A negative index must be turned away before the cast, which would wrap it to a huge value.
  if (!s || s->ind < 0) return;
  const size_t i = static_cast<size_t>(s->ind);
  const bool chars = s->ischar == inventoryManager::kCharacters;
  if (!chars && s->ischar != inventoryManager::kCookies) return;
  const float code = entry(chars ? s->charArray : s->cookieArray, i, inventoryManager::kLocked);
  const int counter = entry(chars ? s->CharVideoAds : s->CookieVideoAds, i, inventoryManager::kGemItem);
  const int price = entry(chars ? s->Charprice : s->CookiePrice, i, 0);
  const int missing = price - balance();
  // A buy that went through has already made the item owned, so it stays quiet here even if the
  // gems left are fewer than the price. With price 50 and balance 30, a still locked gem item
  // gives 20 missing.
  if (code != inventoryManager::kLocked || counter != inventoryManager::kGemItem || missing <= 0) return;

  if (shortNotice) labelAt(shortNotice->findChild("Text"), shortText(missing));
  show(shortNotice, true);
  shortLeft_ = kShortSeconds;
  if (eng::Button* buy = s->btn_buy.get())
    if (auto* rt = buy->gameObject().getComponent<eng::RectTransform>()) {
      // Home is taken only when no shake is running; a second press in mid-swing would otherwise
      // record a displaced position, and the control would end up there.
      if (shakeLeft_ <= 0) shakeHome_ = rt->anchoredPosition();
      shakeLeft_ = kShakeSeconds;
    }
}

void CollectionTiles::shake(float dt) {
  if (shakeLeft_ <= 0) return;
  inventoryManager* s = shop.get();
  eng::RectTransform* rt = s && s->btn_buy ? s->btn_buy->gameObject().getComponent<eng::RectTransform>() : nullptr;
  if (!rt) {
    shakeLeft_ = 0;
    return;
  }
  // Stopping at exactly zero makes the last step's swing zero, which puts the control back on its
  // home position.
  shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
  // Three quick swings, dying away, and back home at the end.
  const float t = kShakeSeconds - shakeLeft_;
  // The sine makes three full turns in 0.45 seconds, scaled by the share of time left. At 0.0375
  // seconds the sine is 1 and the share about 0.92, so the control stands about 24 pixels right of
  // home.
  const float swing = std::sin(t / kShakeSeconds * 3 * 2 * std::numbers::pi_v<float>) * (shakeLeft_ / kShakeSeconds);
  rt->setAnchoredPosition({shakeHome_.x + kShakeReach * swing, shakeHome_.y});
}

}  // namespace game
