// The real game, headless, on the real content: a launch with a chosen store, driven by taps and
// drags the way a player gives them.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/CameraMovement.h"
#include "core/Cookie.h"
#include "core/GameManager.h"
#include "core/LevelsManager.h"
#include "menus/MenuManager.h"
#include "platform/Engine.h"
#include "platform/device/ScriptedRewardedVideos.h"
#include "platform/store/MemoryStore.h"
#include "shield/HandleMovement.h"

namespace game_test {

class GameHarness {
 public:
  static constexpr double kFrame = 0.02;  // one physics step per frame

  // `ints` are stored before the launch (as earlier launches would have left them); `gems` is the
  // balance in the gem record, when given.
  // `firstSystems` runs on the engine before anything else is added or loaded: systems ahead of the
  // interface, for one that feeds the pointer (a player), or the screen the game starts on.
  explicit GameHarness(std::map<std::string, int> ints = {}, int gems = -1, uint64_t seed = 1,
                       const std::function<void(eng::Engine&)>& firstSystems = {});
  ~GameHarness();

  eng::Engine& engine() { return *engine_; }
  eng::MemoryStore& store() { return store_; }
  eng::ScriptedRewardedVideos& ads() { return *ads_; }

  void frames(int n = 1);
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
  // Taps the first shown control bound to `op` (press, a frame, release, a frame); false when none.
  bool tap(const std::string& op);
  // Starts a run from the start screen with the play control.
  void play();

  game::LevelsManager& levels();
  game::Cookie& cookie();
  game::HandleMovement& shield();
  game::CameraMovement& climb();
  game::MenuManager& menu();
  eng::GameObject& find(const std::string& name);
  bool shown(const eng::Ref<eng::GameObject>& o) const { return o && o->activeInHierarchy(); }

  float cookieY() { return cookie().transform().position().y; }
  // Moves the camera so the cookie's world height is `y`.
  void putCookieAt(float y);
  // Drops a movable obstacle right onto the cookie; it is met at the next physics step.
  eng::GameObject& dropObstacleOnCookie();
  // Places a gem right where the shield is.
  eng::GameObject& gemAtShield();
  // The balance in the gem record.
  int balance();
  // Objects tagged `tag` in the scene now.
  size_t count(const std::string& tag);

 private:
  eng::MemoryStore store_;
  std::unique_ptr<eng::Engine> engine_;
  eng::ScriptedRewardedVideos* ads_ = nullptr;
};

}  // namespace game_test
