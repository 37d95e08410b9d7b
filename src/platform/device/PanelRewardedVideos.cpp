// The desktop's video panel: built from interface objects when a video is shown.
#include "platform/device/PanelRewardedVideos.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/scene/Registry.h"
#include "platform/ui/Ui.h"

namespace eng {

namespace {

// Plays out rewarded videos without an ad service. A load notes the real time at which its
// placement becomes ready, beginFrame moves due placements to the ready set, and show uses one up
// and builds the panel. The panel counts its own time and reports one result through panelEnded,
// which frees the service for the next video. Only one video is on screen at a time, and showing_
// names its placement.
constexpr float kBarWidth = 760;

// Both anchors go to the same point; the backdrop moves its maximum anchor to {1, 1} afterwards to
// span the canvas.
RectTransform& rectOn(GameObject& o, Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
  auto* r = o.addComponent<RectTransform>();
  r->setAnchorMin(anchor);
  r->setAnchorMax(anchor);
  r->setPivot(pivot);
  r->setAnchoredPosition(pos);
  r->setSizeDelta(size);
  return *r;
}

Text& textOn(GameObject& o, const std::string& s, float size, Color colour) {
  auto* t = o.addComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->color = colour;
  return *t;
}

Image& imageOn(GameObject& o, Color colour, const std::string& sprite = "") {
  auto* i = o.addComponent<Image>();
  i->color = colour;
  i->sprite = Sprite{sprite};
  return *i;
}

}  // namespace

void VideoPanel::Update() {
  if (ended_) return;
  elapsed += Engine::current().time().unscaledDeltaTime();
  // A duration of 0 counts as complete instead of dividing by zero, and the clamp stops a late
  // frame from overfilling the bar. With 2 of 5 seconds played, progress is 0.4 and the fill 304
  // wide.
  const float progress = std::clamp(duration > 0 ? elapsed / duration : 1.0f, 0.0f, 1.0f);
  if (fill)
    if (auto* r = fill->getComponent<RectTransform>()) r->setSizeDelta({kBarWidth * progress, r->sizeDelta().y});
  if (remaining)
    if (auto* t = remaining->getComponent<Text>()) {
      // Rounded up, so with 4.2 of 5 seconds played the label still says 1, and the reward text
      // appears only once the full time has passed.
      int left = static_cast<int>(std::ceil(std::max(0.0f, duration - elapsed)));
      t->text = left > 0 ? "Reward in " + std::to_string(left) : "Reward earned!";
    }
  if (elapsed >= duration) end(ShowResult::Finished);
}

void VideoPanel::close() { end(elapsed >= duration ? ShowResult::Finished : ShowResult::Skipped); }

// ended_ is set before the service is told and the object destroyed, so OnDestroy finds it set and
// the result is reported once.
void VideoPanel::end(ShowResult result) {
  if (ended_) return;
  ended_ = true;
  if (service_) service_->panelEnded(result);
  Engine::current().scene().destroy(&gameObject());
}

void VideoPanel::OnDestroy() {
  // Taken away with its scene before the end: the video counts as skipped.
  if (!ended_) {
    ended_ = true;
    if (service_) service_->panelEnded(ShowResult::Skipped);
  }
}

bool PanelRewardedVideos::isReady(const std::string& placement) const {
  // While a video is on screen no placement counts as ready, even one whose load has completed.
  return initialized() && showing_.empty() && ready_.count(placement) > 0;
}

void PanelRewardedVideos::load(const std::string& placement) {
  if (!options_.online()) {
    postError("no network: the video cannot be loaded");
    return;
  }
  // A repeated load neither restarts the wait nor announces a ready placement again.
  if (ready_.count(placement) || loading_.count(placement)) return;
  loading_[placement] = Engine::current().time().realtime() + options_.loadSeconds;
}

void PanelRewardedVideos::show(const std::string& placement) {
  if (!options_.online() || !isReady(placement)) {
    postError(options_.online() ? "the video is not ready" : "no network: the video cannot be shown");
    // A refused show still posts a finish, so whoever waits for the result gets Failed after the
    // error.
    postFinished(placement, ShowResult::Failed);
    return;
  }
  // Showing uses the placement up; it has to be loaded again before the next show.
  ready_.erase(placement);
  showing_ = placement;
  panel_ = &buildPanel();
  postStarted(placement);
}

void PanelRewardedVideos::panelEnded(ShowResult result) {
  // With no video marked as showing there is nothing to finish, so a late report is dropped.
  if (showing_.empty()) return;
  std::string placement = std::exchange(showing_, {});
  panel_ = nullptr;
  postFinished(placement, result);
}

void PanelRewardedVideos::beginFrame() {
  const double now = Engine::current().time().realtime();
  for (auto it = loading_.begin(); it != loading_.end();) {
    // The tiny margin lets a load through when rounding leaves the clock just short of its due
    // time. A load begun at 20.0 with a 1.5 second wait is ready at 21.5.
    if (now + 1e-9 >= it->second) {
      ready_.insert(it->first);
      postReady(it->first);
      it = loading_.erase(it);
    } else {
      ++it;
    }
  }
  // Comes after the loop, so this frame's ready posts are already made when the base class takes
  // its turn.
  RewardedVideos::beginFrame();
}

void PanelRewardedVideos::sceneUnloading() {
  // The panel goes with the scene (its OnDestroy reports the skip); loads in flight carry on.
}

GameObject& PanelRewardedVideos::buildPanel() {
  Scene& scene = Engine::current().scene();
  GameObject& root = scene.create("VideoAd");
  root.addComponent<Canvas>()->sortingOrder = 1000;
  GameObject& backdrop = scene.create("Backdrop", &root);
  auto& full = rectOn(backdrop, {0, 0}, {0, 0}, {0, 0});
  full.setAnchorMax({1, 1});
  imageOn(backdrop, {0.03f, 0.02f, 0.08f, 1});

  GameObject& screen = scene.create("Screen", &root);
  rectOn(screen, {0.5f, 0.5f}, {0, -120}, {900, 506});
  imageOn(screen, {0.22f, 0.2f, 0.42f, 1});
  GameObject& caption = scene.create("Caption", &screen);
  rectOn(caption, {0.5f, 0.5f}, {0, 0}, {860, 120});
  textOn(caption, "Your video is playing", 64, {1, 1, 1, 1});

  GameObject& bar = scene.create("Bar", &root);
  rectOn(bar, {0.5f, 0.5f}, {0, 220}, {kBarWidth, 28});
  imageOn(bar, {1, 1, 1, 0.2f});
  GameObject& fill = scene.create("Fill", &bar);
  // Anchor and pivot both lie on the bar's left edge, so the fill starts at width 0 and grows to
  // the right as Update widens it.
  rectOn(fill, {0, 0.5f}, {0, 0}, {0, 28}, {0, 0.5f});
  imageOn(fill, {1, 0.31f, 0.55f, 1});

  GameObject& remaining = scene.create("Remaining", &root);
  rectOn(remaining, {0.5f, 0.5f}, {0, 300}, {800, 80});
  textOn(remaining, "Reward in " + std::to_string(static_cast<int>(std::ceil(options_.videoSeconds))), 48,
         {0.79f, 0.76f, 0.94f, 1});

  // Added before the close button is built, because the button's click call needs this component
  // as its target.
  auto* panel = root.addComponent<VideoPanel>();
  panel->duration = options_.videoSeconds;
  panel->fill = &fill;
  panel->remaining = &remaining;
  panel->service_ = this;

  GameObject& close = scene.create("Close", &root);
  rectOn(close, {1, 0}, {-100, 110}, {120, 120});
  imageOn(close, {1, 1, 1, 0.25f}, "ui/icon-close");
  auto* button = close.addComponent<Button>();
  OpCall call;
  call.target = Ref<Component>(panel);
  // Looked up by name, so it must match the op that registerDeviceComponents registers for
  // VideoPanel.
  call.op = panel->classInfo()->op("close");
  call.opName = "close";
  button->onClick.push_back(call);
  return root;
}

void registerDeviceComponents() {
  Registry::instance()
      .add<VideoPanel>("VideoPanel")
      .field("duration", &VideoPanel::duration)
      .field("elapsed", &VideoPanel::elapsed)
      .field("fill", &VideoPanel::fill)
      .field("remaining", &VideoPanel::remaining)
      .op("close", &VideoPanel::close);
}

}  // namespace eng
