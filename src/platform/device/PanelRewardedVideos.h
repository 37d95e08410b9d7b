// The game's own rewarded videos for the desktop window: a placement is ready a moment after it is
// loaded; showing it puts a full-screen video panel over the game for a few seconds, with a
// progress bar and a close control (closing before the end skips the video). With no network
// a load never becomes ready and a show fails.
#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/device/RewardedVideos.h"
#include "platform/scene/Behaviour.h"

namespace eng {

class PanelRewardedVideos;

// The panel on screen while a video plays; it advances in real time, since the game usually
// stands at time scale 0 behind it.
class VideoPanel : public Behaviour {
 public:
  float duration = 5;
  float elapsed = 0;
  Ref<GameObject> fill;       // the progress bar's fill, resized as the video plays
  Ref<GameObject> remaining;  // the label counting down to the reward

  void Update() override;
  void OnDestroy() override;
  void close();

 private:
  friend class PanelRewardedVideos;
  PanelRewardedVideos* service_ = nullptr;
  bool ended_ = false;
  void end(ShowResult result);
};

class PanelRewardedVideos : public RewardedVideos {
 public:
  struct Options {
    float loadSeconds = 1.5f;
    float videoSeconds = 5;
    std::function<bool()> online = [] { return true; };
  };
  PanelRewardedVideos() : PanelRewardedVideos(Options{}) {}
  explicit PanelRewardedVideos(Options options) : options_(std::move(options)) {}

  bool isReady(const std::string& placement) const override;
  void load(const std::string& placement) override;
  void show(const std::string& placement) override;
  std::string showing() const override { return showing_; }

  void beginFrame() override;
  void sceneUnloading() override;

  // The panel of the video on screen, or none.
  GameObject* panel() const { return panel_.get(); }

 private:
  friend class VideoPanel;
  void panelEnded(ShowResult result);
  GameObject& buildPanel();

  Options options_;
  std::map<std::string, double> loading_;  // placement → real time it becomes ready
  std::set<std::string> ready_;
  std::string showing_;
  Ref<GameObject> panel_;
};

void registerDeviceComponents();

}  // namespace eng
