// The autoplay player's choices, frame by frame.
#include "core/AutoPlayer.h"

#include <cmath>
#include <limits>

#include "core/Cookie.h"
#include "core/GameManager.h"
#include "core/LevelsManager.h"
#include "core/SceneHelpers.h"
#include "core/SimProbe.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Ui.h"
#include "shield/HandleMovement.h"

namespace game {

namespace {

// How far above the cookie an obstacle counts as a threat, and how wide its lane is.
constexpr float kLookAhead = 9;
constexpr float kLaneHalfWidth = 1.4f;
// Frames between taps on the same screen, so panels and animations settle.
constexpr int kSettleFrames = 20;

struct Target {
  eng::Vec2 at{};
  bool threat = false;
};

bool movable(const eng::GameObject& o) {
  auto* body = o.getComponent<eng::Rigidbody2D>();
  return body && body->bodyType() == eng::BodyType::Dynamic;
}

// The obstacle nearest to hitting the cookie, else the nearest gem within reach of the shield.
std::optional<Target> chooseTarget(eng::Vec2 cookie) {
  std::optional<Target> best;
  float bestScore = std::numeric_limits<float>::max();
  for (eng::GameObject* o : eng::scene().findAllWithTag("Obstacle")) {
    if (!movable(*o)) continue;
    eng::Vec2 p = o->transform().position().xy();
    float dy = p.y - cookie.y;
    if (dy < -0.3f || dy > kLookAhead || std::fabs(p.x - cookie.x) > kLaneHalfWidth) continue;
    auto* body = o->getComponent<eng::Rigidbody2D>();
    float closing = std::max(0.5f, -body->velocity().y + 2.0f);
    float eta = dy / closing;
    if (eta < bestScore) {
      bestScore = eta;
      best = Target{p, true};
    }
  }
  if (best) return best;
  for (eng::GameObject* o : eng::scene().findAllWithTag("Gem")) {
    eng::Vec2 p = o->transform().position().xy();
    float dy = p.y - cookie.y;
    if (dy < 0 || dy > 6) continue;
    if (dy < bestScore) {
      bestScore = dy;
      best = Target{p, false};
    }
  }
  return best;
}

}  // namespace

int AutoPlayer::taps(const std::string& op) const {
  auto it = taps_.find(op);
  return it == taps_.end() ? 0 : it->second;
}

bool AutoPlayer::tapControl(const std::string& op) {
  auto found = eng::ui::findControl(op);
  if (!found) return false;
  eng::input().press(found->center);
  releasePending_ = true;
  waitFrames_ = kSettleFrames;
  ++taps_[op];
  return true;
}

void AutoPlayer::letGo() {
  if (dragging_) eng::input().release();
  dragging_ = false;
}

void AutoPlayer::beginFrame() {
  if (!enabled_) return;
  if (releasePending_) {
    eng::input().release();
    releasePending_ = false;
    return;
  }
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  const SimState s = describeRun();
  if (s.state == "running" || s.state == "intro") {
    steerShield();
    return;
  }
  letGo();
  if (s.state == "start") {
    tapControl("playgame");
  } else if (s.state == "paused") {
    tapControl("PlayGame");
  } else if (s.state == "revive") {
    // The gem revive when the balance covers it, otherwise give up: an unattended run ends.
    if (!tapControl("Revive")) tapControl("explodeCookie");
  }
}

void AutoPlayer::steerShield() {
  eng::Camera* cam = eng::Camera::main();
  eng::GameObject* cookieObject = firstWithTag("Cookie");
  eng::GameObject* shield = firstWithTag("handle");
  if (!cam || !cookieObject || !shield) return;
  const eng::Vec2 cookie = cookieObject->transform().position().xy();
  const eng::Vec2 here = shield->transform().position().xy();

  std::optional<Target> target = chooseTarget(cookie);
  if (!target) {
    if (dragging_ && ++idleFrames_ > 30) letGo();
    return;
  }
  idleFrames_ = 0;

  eng::Vec2 aim = target->at;
  if (target->threat) {
    // Meet it from the cookie's side and a little below, so it is pushed out of the lane.
    float side = aim.x >= cookie.x ? 1.0f : -1.0f;
    aim = {aim.x - side * 0.35f, aim.y - 0.45f};
  }
  if (!dragging_) {
    // A press exactly at the shield's x gives no sideways grab offset, so the pointer's x is the
    // shield's x from then on. The press goes where no control is.
    eng::Vec3 at = cam->worldToScreenPoint({here.x, here.y, 0});
    eng::Vec2 press{at.x, at.y};
    if (eng::ui::pointerOverInterface(press)) return;
    eng::input().press(press);
    dragging_ = true;
    return;
  }
  eng::Vec3 to = cam->worldToScreenPoint({aim.x, aim.y, 0});
  eng::input().move({to.x, to.y});
}

}  // namespace game
