// Button taps: the press picks the button, the release on the same button clicks it.
#include "platform/ui/UiInputSystem.h"

namespace eng {

void UiInputSystem::beginFrame() {
  ui::layout(engine_.scene(), engine_.screen());
  const Input& in = engine_.input();
  Vec2 at = in.pointerPosition();
  bool pressed = in.pointerPressedThisFrame(), released = in.pointerReleasedThisFrame();
  if (pressed && released && in.pointerHeld()) {
    // Let go and pressed again within one frame: the old press ends first.
    release(at);
    press(at);
    return;
  }
  if (pressed) press(at);
  if (released) release(at);
}

void UiInputSystem::lateUpdate(float) { ui::layout(engine_.scene(), engine_.screen()); }

void UiInputSystem::press(Vec2 at) {
  if (Button* old = held_.get()) old->pressed_ = false;
  held_ = ui::buttonAt(engine_.scene(), at);
  if (Button* b = held_.get()) b->pressed_ = true;
}

void UiInputSystem::release(Vec2 at) {
  Button* b = held_.get();
  held_ = nullptr;
  if (!b) return;
  b->pressed_ = false;
  if (!b->clickable() || ui::buttonAt(engine_.scene(), at) != b) return;
  b->click();
  // A copy: the listener may take itself away (its owner destroyed by the button's bindings).
  if (auto told = listener_) told(*b);
}

void UiInputSystem::setClickListener(const void* owner, std::function<void(Button&)> listener) {
  listenerOwner_ = owner;
  listener_ = std::move(listener);
}

void UiInputSystem::clearClickListener(const void* owner) {
  if (owner != listenerOwner_) return;
  listenerOwner_ = nullptr;
  listener_ = nullptr;
}

}  // namespace eng
