// The real game, headless, on the real content, for the menus and the collection: one launch on a
// given store, driven through its controls the way a player taps them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "collection/inventoryManager.h"
#include "menus/MenuManager.h"
#include "platform/Engine.h"
#include "platform/device/RecordingUrlOpener.h"
#include "platform/device/ScriptedNetwork.h"
#include "platform/device/ScriptedRewardedVideos.h"
#include "platform/store/MemoryStore.h"

namespace menus_test {

// What a launch finds stored: earlier launches' records, the gem balance.
struct Stored {
  std::vector<std::pair<std::string, int>> ints;
  std::vector<std::pair<std::string, std::vector<float>>> floats;
  std::vector<std::pair<std::string, std::vector<int>>> arrays;
  int gems = -1;  // -1: no gem record
};

class Launch {
 public:
  static constexpr double kFrame = 0.02;

  explicit Launch(const Stored& stored = {}, eng::MemoryStore* keep = nullptr);
  ~Launch();
  Launch(const Launch&) = delete;
  Launch& operator=(const Launch&) = delete;

  eng::Engine& engine() { return *engine_; }
  eng::KeyValueStore& store() { return *store_; }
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

  // Objects of the scene by root name and path below it, hidden ones included.
  eng::GameObject* object(const std::string& root, const std::string& path = "");
  bool shown(const std::string& root, const std::string& path = "");
  std::string textOf(const std::string& root, const std::string& path);

  game::MenuManager& menu();
  game::inventoryManager& shop();
  // The label of the collection's select control, its video control's label.
  std::string selectLabel();
  bool selectEnabled();
  std::string videoLabel();
  std::string shieldSprite();
  int balance();
  std::vector<float> floats(const std::string& key);
  std::vector<int> ints(const std::string& key);

 private:
  std::unique_ptr<eng::MemoryStore> ownStore_;
  eng::KeyValueStore* store_ = nullptr;
  std::unique_ptr<eng::Engine> engine_;
  eng::ScriptedRewardedVideos* ads_ = nullptr;
  eng::ScriptedNetwork* network_ = nullptr;
  eng::RecordingUrlOpener* urls_ = nullptr;
};

}  // namespace menus_test
