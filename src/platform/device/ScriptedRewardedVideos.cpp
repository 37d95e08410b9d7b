// The scripted service: nothing plays; results come from the caller.
#include "platform/device/ScriptedRewardedVideos.h"

namespace eng {

bool ScriptedRewardedVideos::isReady(const std::string& placement) const {
  // One video on screen makes every placement unready, not just its own.
  return initialized() && ready_ && !placement.empty() && showing_.empty();
}

void ScriptedRewardedVideos::load(const std::string& placement) {
  ++loads_;
  lastLoaded_ = placement;
  // A load while unready posts nothing; the remembered placement is announced when setReady turns
  // readiness on.
  if (ready_ && initialized()) postReady(placement);
}

void ScriptedRewardedVideos::show(const std::string& placement) {
  if (!isReady(placement)) {
    postError("placement " + placement + " is not ready");
    // A refused show still ends in a Finished event, so listeners waiting for a result get one.
    postFinished(placement, ShowResult::Failed);
    return;
  }
  ++shows_;
  showing_ = placement;
  framesShown_ = 0;
  postStarted(placement);
}

void ScriptedRewardedVideos::setReady(bool ready) {
  bool became = ready && !ready_;
  ready_ = ready;
  if (became && initialized() && !lastLoaded_.empty()) postReady(lastLoaded_);
}

bool ScriptedRewardedVideos::finishShowing(ShowResult result) {
  if (showing_.empty()) return false;
  // Emptied before posting, so a listener told of the end can show again at once.
  std::string placement = std::exchange(showing_, {});
  if (result == ShowResult::Failed) postError("the video could not be played");
  postFinished(placement, result);
  return true;
}

void ScriptedRewardedVideos::setAutoFinish(std::optional<ShowResult> result, int frames) {
  autoResult_ = result;
  autoFrames_ = frames;
}

void ScriptedRewardedVideos::beginFrame() {
  // Counted before delivery: with frames at 1, a video shown between frames has its start and
  // finish delivered together, in that order, by the next call.
  if (!showing_.empty() && autoResult_ && ++framesShown_ >= autoFrames_) finishShowing(*autoResult_);
  RewardedVideos::beginFrame();
}

}  // namespace eng
