// Pointer taps on interface buttons: a press and a release on the same clickable button click it.
#pragma once
#include <functional>

#include "platform/Engine.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Ui.h"

namespace eng {

class UiInputSystem : public System {
 public:
  explicit UiInputSystem(Engine& engine) : engine_(engine) {}

  // Lays the interface out for the screen, then turns this frame's pointer edges into clicks.
  void beginFrame() override;
  // Lays out again, so what the frame's code moved is placed before drawing.
  void lateUpdate(float dt) override;
  void sceneUnloading() override { held_ = nullptr; }

  // The button held down since the press, if any.
  Button* heldButton() const { return held_.get(); }

  // Told of every tap that clicked a button, after the button's bindings ran (the game's tap
  // sound). One listener at a time; only the owner that set it takes it away.
  void setClickListener(const void* owner, std::function<void(Button&)> listener);
  void clearClickListener(const void* owner);

 private:
  void press(Vec2 at);
  void release(Vec2 at);

  Engine& engine_;
  Ref<Button> held_;
  const void* listenerOwner_ = nullptr;
  std::function<void(Button&)> listener_;
};

}  // namespace eng
