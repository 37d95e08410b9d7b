// A rewarded-video service driven by tests and the headless runner's script: readiness and each
// shown video's result are set from outside ("ads ready|unready", "ad finished|skipped|failed").
#pragma once
#include <optional>
#include <string>
#include <utility>

#include "platform/device/RewardedVideos.h"

namespace eng {

class ScriptedRewardedVideos : public RewardedVideos {
 public:
  bool isReady(const std::string& placement) const override;
  void load(const std::string& placement) override;
  void show(const std::string& placement) override;
  std::string showing() const override { return showing_; }

  // Whether placements are (and, once loaded, become) ready.
  void setReady(bool ready);
  bool ready() const { return ready_; }
  // Ends the video on screen with `result`; false when none is showing.
  bool finishShowing(ShowResult result);
  // When set, a shown video ends by itself with `result` after `frames` frames (unattended runs).
  void setAutoFinish(std::optional<ShowResult> result, int frames = 60);

  int loads() const { return loads_; }
  int shows() const { return shows_; }

  void beginFrame() override;

 private:
  bool ready_ = true;
  std::string showing_;
  std::string lastLoaded_;
  int loads_ = 0;
  int shows_ = 0;
  std::optional<ShowResult> autoResult_;
  int autoFrames_ = 60;
  int framesShown_ = 0;
};

}  // namespace eng
