// The frame-loop system that moves every animator on after the frame's updates.
#include "platform/Engine.h"
#include "platform/anim/Animator.h"

namespace eng {
namespace {
class AnimationSystem : public System {
 public:
  explicit AnimationSystem(Engine& engine) : engine_(engine) {}
  void lateUpdate(float scaledDt) override {
    Animator::advanceAll(engine_.scene(), scaledDt, engine_.time().unscaledDeltaTime(), walk_);
  }

 private:
  Engine& engine_;
  std::vector<Animator*> walk_;
};
}  // namespace

void installAnimation(Engine& engine) {
  if (!engine.system<AnimationSystem>()) engine.addSystem<AnimationSystem>(engine);
}

}  // namespace eng
