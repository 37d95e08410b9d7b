// The real game, headless, on the real content: one launch on a store holding what earlier launches
// left, with scripted videos and a scripted device, driven by taps and drags the way a player gives
// them. Scenario tests of every part of the game run on it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "collection/inventoryManager.h"
#include "core/CameraMovement.h"
#include "core/Cookie.h"
#include "core/GameManager.h"
#include "core/LevelsManager.h"
#include "menus/MenuManager.h"
#include "platform/Engine.h"
#include "platform/device/RecordingUrlOpener.h"
#include "platform/device/ScriptedNetwork.h"
#include "platform/device/ScriptedRewardedVideos.h"
#include "platform/store/MemoryStore.h"
#include "shield/HandleMovement.h"

namespace testing_support {

// What a launch finds stored: earlier launches' records, the gem balance.
struct Stored {
  std::vector<std::pair<std::string, int>> ints;
  std::vector<std::pair<std::string, std::vector<float>>> floats;
  std::vector<std::pair<std::string, std::vector<int>>> arrays;
  int gems = -1;  // -1: no gem record
};

struct LaunchOptions {
  uint64_t seed = 1;
  // Runs on the engine before anything else is added or loaded: systems ahead of the interface, for
  // one that feeds the pointer (a player), or the screen the game starts on.
  std::function<void(eng::Engine&)> firstSystems;
  // A store that outlives the launch, so that a later launch on it finds what this one stored;
  // without one the launch keeps a store of its own.
  eng::MemoryStore* keep = nullptr;
};

class Launch {
 public:
  static constexpr double kFrame = 0.02;  // one physics step per frame

  explicit Launch(const Stored& stored = {}, const LaunchOptions& options = {});
  ~Launch();
  Launch(const Launch&) = delete;
  Launch& operator=(const Launch&) = delete;

  eng::Engine& engine() { return *engine_; }
  eng::MemoryStore& store() { return *store_; }
  eng::ScriptedRewardedVideos& ads() { return *ads_; }
  // The device: reachability set by the test, URLs noted (a device with a store app).
  eng::ScriptedNetwork& network() { return *network_; }
  const std::vector<std::string>& opened() const { return urls_->opened(); }

  void frames(int n = 1);
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
  // Taps the first shown, enabled control bound to `op` ("showQuit", "characterSelect 2") where a
  // finger would: press, a frame, release, a frame. False when there is no such control.
  bool tap(const std::string& op);
  // Whether a control bound to `op` is shown and enabled.
  bool offered(const std::string& op);
  // Starts a run from the start screen with the play control.
  void play();

  // Objects of the scene by root name and path below it, hidden ones included.
  eng::GameObject* object(const std::string& root, const std::string& path = "");
  bool shown(const std::string& root, const std::string& path = "");
  bool shown(const eng::Ref<eng::GameObject>& o) const { return o && o->activeInHierarchy(); }
  std::string textOf(const std::string& root, const std::string& path);
  // The first object named `name` anywhere in the scene.
  eng::GameObject& find(const std::string& name);
  // Objects tagged `tag` in the scene now.
  size_t count(const std::string& tag);

  game::LevelsManager& levels();
  game::MenuManager& menu();
  game::Cookie& cookie();
  game::HandleMovement& shield();
  game::CameraMovement& climb();
  game::inventoryManager& shop();

  float cookieY() { return cookie().transform().position().y; }
  // Moves the camera so the cookie's world height is `y`.
  void putCookieAt(float y);
  // Drops a movable obstacle right onto the cookie; it is met at the next physics step.
  eng::GameObject& dropObstacleOnCookie();
  // Places a gem right where the shield is.
  eng::GameObject& gemAtShield();

  // The collection: its select control's label, whether it is enabled, its video control's label,
  // and the sprite the shield wears.
  std::string selectLabel();
  bool selectEnabled();
  std::string videoLabel();
  std::string shieldSprite();
  // The stored records: the gem balance, an array record.
  int balance();
  std::vector<float> floats(const std::string& key);
  std::vector<int> ints(const std::string& key);

 private:
  std::unique_ptr<eng::MemoryStore> ownStore_;
  eng::MemoryStore* store_ = nullptr;
  std::unique_ptr<eng::Engine> engine_;
  eng::ScriptedRewardedVideos* ads_ = nullptr;
  eng::ScriptedNetwork* network_ = nullptr;
  eng::RecordingUrlOpener* urls_ = nullptr;
};

}  // namespace testing_support
