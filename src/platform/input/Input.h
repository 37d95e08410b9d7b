// Input state: the primary pointer (touch or left mouse button) and keys, fed by the backend.
#pragma once
#include <set>
#include <string>

#include "platform/math/Vec.h"

namespace eng {

class Input {
 public:
  // Screen position in pixels, origin at the top-left corner, y downwards.
  Vec2 pointerPosition() const { return position_; }
  bool pointerHeld() const { return held_; }
  bool pointerPressedThisFrame() const { return pressed_; }
  bool pointerReleasedThisFrame() const { return released_; }
  // Whether key `name` ("r", "escape", ...) went down this frame.
  bool keyDown(const std::string& name) const { return keysDown_.count(name) > 0; }

  // Fed by backends and scripts, between frames.
  void press(Vec2 screen);
  void move(Vec2 screen);
  void release();
  void pressKey(const std::string& name) { keysDown_.insert(name); }
  // Clears this frame's edges; called by the engine after each frame.
  void endFrame();

 private:
  Vec2 position_{};
  bool held_ = false;
  bool pressed_ = false;
  bool released_ = false;
  std::set<std::string> keysDown_;
};

}  // namespace eng
