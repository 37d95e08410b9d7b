// The animator's state machine: flags, transitions, clip time and the pose it writes.
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace eng {

int AnimatorController::stateIndex(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  // Callers rely on -1 for an unknown name: play() warns and keeps the current state,
  // takeTransition() skips the transition. With duplicate names the first one wins.
  return -1;
}

const AnimatorController& Animator::controller() const {
  static const AnimatorController empty;
  // Without a controller, readers get one shared empty one, so they see no states and no flags and
  // need no null check.
  return controller_ ? *controller_ : empty;
}

AnimatorController& Animator::editController() {
  if (!controller_ || controller_.use_count() > 1)
    controller_ = std::make_shared<AnimatorController>(controller_ ? *controller_ : AnimatorController{});
  // Only this animator holds it now, so changing it touches no other copy.
  return const_cast<AnimatorController&>(*controller_);
}

bool Animator::hasFlag(const std::string& flag) const { return controller().flags.count(flag) > 0; }

void Animator::setBool(const std::string& flag, bool value) {
  if (!hasFlag(flag)) {
    log::warning("the animator of " + gameObject().path() + " has no flag \"" + flag + "\"");
    return;
  }
  flags_[flag] = value;
}

bool Animator::getBool(const std::string& flag) const {
  // A value set since the last restart wins over the controller's default. An undeclared flag
  // reads as false.
  if (auto it = flags_.find(flag); it != flags_.end()) return it->second;
  auto& defaults = controller().flags;
  auto it = defaults.find(flag);
  return it != defaults.end() && it->second;
}

const std::string& Animator::currentState() const {
  static const std::string none;
  const auto& states = controller().states;
  // The range is checked as well as -1, because editController() can shorten the state list while
  // state_ keeps its old index.
  return state_ >= 0 && state_ < static_cast<int>(states.size()) ? states[state_].name : none;
}

void Animator::play(const std::string& state) {
  int i = controller().stateIndex(state);
  if (i < 0) {
    log::warning("the animator of " + gameObject().path() + " has no state \"" + state + "\"");
    return;
  }
  enter(i);
  applyPose();
}

void Animator::enter(int state) {
  state_ = state;
  time_ = 0;
  finished_ = false;
}

void Animator::restart() {
  // Replaces the whole map, so values given to setBool() before the object was shown are lost.
  flags_ = controller().flags;
  if (controller().states.empty()) {
    state_ = -1;
    return;
  }
  enter(0);
  applyPose();
}

void Animator::applyPose() {
  const auto& states = controller().states;
  if (state_ >= 0 && state_ < static_cast<int>(states.size())) states[state_].clip.apply(gameObject(), time_);
}

// Takes at most one transition, the first in list order that passes every test. The flag is not
// cleared by it. The caller writes the new pose.
bool Animator::takeTransition(bool atEnd) {
  const AnimatorController& c = controller();
  const std::string& now = currentState();
  for (const AnimTransition& t : c.transitions) {
    if (!t.from.empty() && t.from != now) continue;
    if (t.onEnd && !atEnd) continue;
    if (!t.flag.empty() && getBool(t.flag) != t.value) continue;
    int to = c.stateIndex(t.to);
    // A flag that stays set must not restart the state it led to on every frame.
    if (to < 0 || (to == state_ && !t.onEnd)) continue;
    enter(to);
    return true;
  }
  return false;
}

void Animator::advance(float dt) {
  const AnimatorController& c = controller();
  if (c.states.empty() || dt <= 0) return;  // no time passing: the animator stands still
  if (state_ < 0 || state_ >= static_cast<int>(c.states.size())) restart();
  // Passing finished_ lets an onEnd transition still fire when its flag is set some frames after
  // the clip stopped.
  takeTransition(finished_);

  const AnimState& s = c.states[state_];
  const float duration = s.clip.duration;
  time_ += dt * s.speed;
  bool reachedEnd = false;
  if (time_ >= duration) {
    reachedEnd = true;
    if (s.clip.loop && duration > 0) {
      // Keeps the overshoot so loops stay in step: with a duration of 2, going from 1.9 by 0.3
      // gives 2.2, which wraps to 0.2. A zero duration goes to the other branch, since fmod by 0
      // gives NaN.
      time_ = std::fmod(time_, duration);
    } else {
      time_ = duration;
      finished_ = !s.clip.loop;
    }
  }
  applyPose();
  // The end pose is written first, so properties the next state has no track for keep their final
  // values. A looping clip can leave by onEnd only here, on the frame it wraps, because its
  // finished_ stays false. The new state starts at 0 without the overshoot.
  if (reachedEnd && takeTransition(true)) applyPose();
}

void Animator::advanceAll(const Scene& scene, float scaledDt, float realDt, std::vector<Animator*>& walk) {
  // A copy: nothing here should attach animators, but a pose write must never invalidate the walk.
  // Advanced in the order they were attached.
  walk = scene.attached<Animator>();
  for (Animator* a : walk)
    if (a->isLive()) a->advance(a->unscaled ? realDt : scaledDt);
}

void Animator::onAttach() {
  // Registered even while not live; advanceAll() skips it until then.
  gameObject().scene()->attached<Animator>().push_back(this);
  if (isLive()) restart();
}

void Animator::onActiveChanged(bool live) {
  if (live) restart();
}

void Animator::onDetach() { std::erase(gameObject().scene()->attached<Animator>(), this); }

Animator::~Animator() {
  // Erasing does nothing if onDetach() has already removed it.
  if (attached() && gameObject().scene()) std::erase(gameObject().scene()->attached<Animator>(), this);
}

}  // namespace eng
