// What the collection screen shows beside the viewed item: every tile's state (chosen, owned,
// locked with its price, locked with the videos still to watch), a shake of the buy control with the
// gems still missing when the balance is short, and a short celebration when an item is unlocked.
#pragma once
#include <string>
#include <vector>

#include "collection/inventoryManager.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Ui.h"

namespace game {

class CollectionTiles : public eng::Behaviour {
 public:
  using ObjectRef = eng::Ref<eng::GameObject>;

  static constexpr float kShakeSeconds = 0.45f;
  static constexpr float kShakeReach = 26;  // reference pixels either side
  static constexpr float kShortSeconds = 2.2f;
  static constexpr float kCelebrationSeconds = 1.8f;

  eng::Ref<inventoryManager> shop;
  // One tile per item, in the lists' order. Each has the children "Art", "Chosen", "Lock",
  // "Price" (its child "Text" the price) and "Videos" (its child "Text" the count).
  std::vector<ObjectRef> charTiles;
  std::vector<ObjectRef> cookieTiles;
  ObjectRef shortNotice;  // "Need N more gems", shown for a moment after a short buy
  ObjectRef celebration;  // shown for a moment when an item unlocks; its child "Item" shows the item
  float lockedArtAlpha = 0.4f;

  void Update() override;
  // Bound to the buy control after the buy itself: a buy that could not be paid shakes the control
  // and says how many gems are missing.
  void BuyShort();

  // The texts the tiles and the notice show.
  static std::string shortText(int missing);

 private:
  void showTiles(const std::vector<ObjectRef>& tiles, const std::vector<float>& states,
                 const std::vector<int>& counters, const std::vector<int>& prices);
  // Celebrates an item that was locked at the last look and is owned now.
  void watchUnlocks(std::vector<float>& seen, const std::vector<float>& states,
                    const std::vector<eng::Sprite>& sprites);
  void celebrate(const eng::Sprite& item);
  void shake(float dt);

  std::vector<float> seenChars_, seenCookies_;
  bool looked_ = false;
  float shakeLeft_ = 0;
  eng::Vec2 shakeHome_{};
  float shortLeft_ = 0;
  float celebrationLeft_ = 0;
};

}  // namespace game
