// Pointer taps on interface buttons: a press and a release on the same clickable button click it.
#pragma once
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

 private:
  void press(Vec2 at);
  void release(Vec2 at);

  Engine& engine_;
  Ref<Button> held_;
};

}  // namespace eng
