// Floating a label up and out.
#include "feedback/FloatingText.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ui/Ui.h"

namespace game {

void FloatingText::Start() { fade_.collect(gameObject()); }

void FloatingText::Update() {
  const float dt = eng::time().unscaledDeltaTime();
  age_ += dt;
  const float life = std::max(0.01f, seconds);
  const float t = std::min(1.0f, age_ / life);
  // Quick at first, settling as it fades; screen y runs down, so up is minus.
  const eng::Canvas* canvas = eng::ui::canvasOf(gameObject());
  const float pixels = canvas ? canvas->scaleFactor() : 1;
  const float speed = rise / life * 2 * (1 - t);
  eng::Vec3 p = transform().position();
  transform().setPosition({p.x, p.y - speed * dt * pixels, p.z});
  fade_.set(1 - t * t);
  if (t >= 1) eng::scene().destroy(&gameObject());
}

}  // namespace game
