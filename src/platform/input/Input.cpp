// Pointer and key edges last one frame; the held state lasts until release.
#include "platform/input/Input.h"

namespace eng {

void Input::press(Vec2 screen) {
  position_ = screen;
  if (!held_) pressed_ = true;
  held_ = true;
}

void Input::move(Vec2 screen) { position_ = screen; }

void Input::release() {
  if (held_) released_ = true;
  held_ = false;
}

void Input::endFrame() {
  pressed_ = false;
  released_ = false;
  keysDown_.clear();
}

}  // namespace eng
