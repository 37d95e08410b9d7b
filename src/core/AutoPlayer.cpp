// The autoplay player's finger, frame by frame: a delay line of glimpses, a speed-limited finger,
// and the menus.
#include "core/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "core/AutoPlayerPlan.h"
#include "core/SceneHelpers.h"
#include "core/SimProbe.h"
#include "platform/ui/Ui.h"
#include "shield/HandleMovement.h"

namespace game {

namespace {

// A screen is looked at this long before one of its controls is tapped, whatever the skill, so
// every player starts a run at the same moment.
constexpr double kMenuSettle = 0.5;
// Glimpses are kept this much longer than the reaction delay, for judging motion.
constexpr double kMemory = 0.6;
// How far off a hand's aim is, at most, in world units.
constexpr float kAimError = 0.05f;
constexpr float kHoverSpread = 0.15f;

}  // namespace

std::optional<AutoPlayer::Skill> AutoPlayer::skillNamed(std::string_view name) {
  if (name == "idle") return Skill::Idle;
  if (name == "novice") return Skill::Novice;
  if (name == "expert") return Skill::Expert;
  return std::nullopt;
}

AutoPlayer::Limits AutoPlayer::limitsOf(Skill skill) {
  return skill == Skill::Novice ? Limits{0.5f, 1.5f} : Limits{0.25f, 3.0f};
}

void AutoPlayer::configure(Skill skill, uint64_t seed) {
  skill_ = skill;
  random_.reseed(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull);
}

int AutoPlayer::taps(const std::string& op) const {
  auto it = taps_.find(op);
  return it == taps_.end() ? 0 : it->second;
}

void AutoPlayer::forget() {
  seen_.clear();
  commanded_.clear();
  shieldKnown_ = false;
  goalId_ = 0;
}

void AutoPlayer::sceneUnloading() {
  forget();
  tapped_.clear();
  held_ = false;
  releasePending_ = false;
  state_.clear();
}

bool AutoPlayer::reach(eng::Vec2 to) {
  const eng::Screen screen = eng::engine().screen();
  to = {std::clamp(to.x, 0.0f, screen.width - 1.0f), std::clamp(to.y, 0.0f, screen.height - 1.0f)};
  const float step = limitsOf(skill_).widthsPerSecond * screen.width * eng::time().unscaledDeltaTime();
  const eng::Vec2 d = to - finger_;
  const float length = d.length();
  const bool arrived = length <= step;
  const eng::Vec2 next = arrived ? to : finger_ + d * (step / length);
  if (next != finger_) {
    finger_ = next;
    eng::input().move(finger_);
  }
  return arrived;
}

void AutoPlayer::press() {
  eng::input().press(finger_);
  held_ = true;
}

void AutoPlayer::letGo() {
  if (!held_) return;
  eng::input().release();
  held_ = false;
  releasedAt_ = eng::time().realtime();
}

bool AutoPlayer::tapAt(eng::Vec2 screen) {
  if (held_) {
    letGo();
    return false;
  }
  if (!reach(screen)) return false;
  press();
  releasePending_ = true;
  return true;
}

void AutoPlayer::tapControl(const std::string& op) {
  auto found = eng::ui::findControl(op);
  if (!found) return;
  if (!placed_) {
    // The finger starts out ready over the first control it needs.
    finger_ = found->center;
    placed_ = true;
    eng::input().move(finger_);
  }
  const double now = eng::time().realtime();
  if (now < menuWait_ || now - stateSince_ < kMenuSettle) {
    reach(found->center);
    return;
  }
  if (tapAt(found->center)) {
    ++taps_[op];
    menuWait_ = now + kMenuSettle;
  }
}

void AutoPlayer::menus(const std::string& state) {
  if (state == "start") {
    tapControl("playgame");
  } else if (state == "paused") {
    if (skill_ != Skill::Idle) tapControl("PlayGame");
  } else if (state == "revive") {
    // The gem revive when the balance covers it, otherwise give up: an unattended run ends.
    if (skill_ != Skill::Idle && eng::ui::findControl("Revive"))
      tapControl("Revive");
    else
      tapControl("explodeCookie");
  }
}

void AutoPlayer::beginFrame() {
  if (!enabled_) return;
  const double now = eng::time().realtime();
  if (releasePending_) {
    eng::input().release();
    held_ = false;
    releasePending_ = false;
    releasedAt_ = now;
  }
  const std::string state = runState();
  if (state != state_) {
    state_ = state;
    stateSince_ = now;
  }
  if (state == "running" || state == "intro") {
    if (skill_ != Skill::Idle) play(parseInt(levelShown()));
    return;
  }
  // Off the playfield the eyes start afresh: what was seen before a panel is not acted on after it.
  forget();
  letGo();
  menus(state);
}

void AutoPlayer::play(int level) {
  const double now = eng::time().realtime();
  const Limits limits = limitsOf(skill_);
  eyes_.look(seen_.push(), now, level);
  while (seen_.size() > 1 && seen_.front().time < now - limits.reactionSeconds - kMemory) seen_.pop_front();
  // It acts on the newest glimpse that is at least its reaction delay old.
  size_t at = seen_.size();
  for (size_t i = seen_.size(); i-- > 0;)
    if (seen_[i].time <= now - limits.reactionSeconds + 1e-6) {
      at = i;
      break;
    }
  if (at == seen_.size()) return;
  const Glimpse& g = seen_[at];
  if (!g.cookieSeen || !g.shieldSeen) return;

  // Positions relative to the cookie, which keeps its place on screen.
  const float ppu = g.pixelsPerUnit();
  const eng::Vec2 cookieOnScreen = g.toScreen(g.cookie);
  auto toScreen = [&](eng::Vec2 rel) { return cookieOnScreen + eng::Vec2{rel.x * ppu, -rel.y * ppu}; };
  auto toRel = [&](eng::Vec2 px) {
    return eng::Vec2{(px.x - cookieOnScreen.x) / ppu, -(px.y - cookieOnScreen.y) / ppu};
  };
  const HandleMovement::Band band = HandleMovement::bandFor(g.level);
  const float xmin = g.camera.x - g.halfWidth + HandleMovement::kEdgeMargin - g.cookie.x;
  const float xmax = g.camera.x + g.halfWidth - HandleMovement::kEdgeMargin - g.cookie.x;

  // Where the shield is: where the finger put it, checked against what the eyes report.
  const eng::Vec2 seenShield = g.shield - g.cookie;
  if (!held_ && (!shieldKnown_ || now - releasedAt_ > limits.reactionSeconds + 0.05)) {
    shield_ = seenShield;
    shieldKnown_ = true;
  }
  if (held_) {
    const Commanded* then = nullptr;
    for (auto it = commanded_.rbegin(); it != commanded_.rend(); ++it)
      if (it->time < g.time) {
        then = &*it;
        break;
      }
    const bool atEdge = seenShield.x <= xmin + 0.01f || seenShield.x >= xmax - 0.01f;
    if (then && !atEdge && std::fabs(seenShield.x - then->x) > 0.03f) {
      const float error = seenShield.x - then->x;
      grabOffset_ += error;
      for (Commanded& c : commanded_)
        if (c.time >= then->time) c.x += error;
    }
  }

  Situation situation{seen_,
                      at,
                      static_cast<float>(now - g.time),
                      limits.widthsPerSecond * 2 * g.halfWidth,
                      shield_,
                      toRel(finger_),
                      grabOffset_,
                      held_,
                      tapped_,
                      goalId_,
                      hoverX_};
  const Goal goal = choose(situation);
  if (goal.id != goalId_ || goal.id == 0) {
    if (goal.id != goalId_) aimError_ = random_.range(-kAimError, kAimError);
    if (goal.kind == Goal::Kind::Hover && goalId_ != 0) hoverX_ = random_.range(-kHoverSpread, kHoverSpread);
  }
  goalId_ = goal.id;

  if (goal.kind == Goal::Kind::Tap) {
    if (tapAt(toScreen(goal.at))) tapped_.insert(goal.id);
    return;
  }
  if (!held_) {
    // Put the finger on the shield, then press: the grab takes no sideways offset.
    eng::Vec2 grab = toScreen(shield_);
    if (eng::ui::pointerOverInterface(grab)) grab.y += 0.6f * ppu;
    if (reach(grab)) {
      press();
      grabOffset_ = shield_.x - toRel(finger_).x;
      commanded_.clear();
    }
    return;
  }
  const eng::Vec2 want = goal.at + eng::Vec2{goal.kind == Goal::Kind::Hover ? 0 : aimError_, 0};
  reach(toScreen({want.x - grabOffset_, want.y}));
  const eng::Vec2 f = toRel(finger_);
  shield_ = {std::clamp(f.x + grabOffset_, xmin, xmax), std::clamp(f.y, band.low, band.high)};
  commanded_.push_back({now, shield_.x});
  while (!commanded_.empty() && commanded_.front().time < now - limits.reactionSeconds - kMemory)
    commanded_.pop_front();
}

}  // namespace game
