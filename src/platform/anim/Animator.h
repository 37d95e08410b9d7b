// Animation state machines: states holding keyframed clips, moved between by boolean flags.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/math/Vec.h"
#include "platform/scene/Component.h"

namespace eng {

class Engine;
class Scene;

struct AnimState {
  std::string name;
  AnimClip clip;
  float speed = 1;
};

// Moves to `to` when the flag holds `value` (and, with `onEnd`, once the clip has played to its end).
struct AnimTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::string flag;  // empty: no flag condition (then `onEnd` must be set)
  bool value = true;
  bool onEnd = false;
};

// The content of an animator, shared between a template and its copies until one is changed.
struct AnimatorController {
  std::vector<AnimState> states;  // the first is where the animator starts
  std::vector<AnimTransition> transitions;
  std::map<std::string, bool> flags;  // the flags and the value each starts with

  int stateIndex(const std::string& name) const;
};

// Plays one state at a time on its object. It starts from its first state, with the flags at their
// content values, every time it comes live (object shown or animator switched on), so a dialog that
// was closed and hidden opens again the next time it is shown.
class Animator : public Component {
 public:
  ~Animator() override;

  // Runs on real time instead of scaled time (menus shown while the game is stopped).
  bool unscaled = false;

  void setBool(const std::string& flag, bool value);
  bool getBool(const std::string& flag) const;
  bool hasFlag(const std::string& flag) const;
  // Name of the state now playing.
  const std::string& currentState() const;
  // Jumps to a state, from the start of its clip.
  void play(const std::string& state);
  // Seconds into the current state's clip (wrapped for looping clips).
  float stateTime() const { return time_; }
  // The current state's clip has played to its end (never for looping clips).
  bool clipFinished() const { return finished_; }

  // Moves the animator on by `dt` seconds: transitions, clip time, then the pose.
  void advance(float dt);
  // First state, content flags, pose at time 0.
  void restart();

  const AnimatorController& controller() const;
  // The controller for changing it; a shared one is copied first.
  AnimatorController& editController();
  void shareController(const Animator& other) { controller_ = other.controller_; }

  // Advances every live animator of `scene` by scaled or real time as each asks; `walk` holds the
  // list walked (the caller keeps it from frame to frame, so no list is made each frame).
  static void advanceAll(const Scene& scene, float scaledDt, float realDt, std::vector<Animator*>& walk);

 protected:
  void onAttach() override;
  void onActiveChanged(bool live) override;
  void onDetach() override;

 private:
  bool takeTransition(bool atEnd);
  void enter(int state);
  void applyPose();

  std::shared_ptr<const AnimatorController> controller_;
  std::map<std::string, bool> flags_;
  int state_ = -1;
  float time_ = 0;
  bool finished_ = false;
};

// Adds the system that advances animators after each frame's updates (every engine has it from
// the start; adding it again does nothing).
void installAnimation(Engine& engine);
void registerAnimationComponents();

}  // namespace eng
