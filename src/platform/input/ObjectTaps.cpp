// At the start of a frame, a fresh press is taken to the world through the main camera; the object
// whose collider is topmost there has OnTap called on each of its live behaviours.
#include "platform/input/ObjectTaps.h"

#include "platform/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Ui.h"

namespace eng {
namespace {
class ObjectTapSystem : public System {
 public:
  explicit ObjectTapSystem(Engine& engine) : engine_(engine) {}

  void beginFrame() override {
    const Input& in = engine_.input();
    if (!in.pointerPressedThisFrame()) return;
    // A press on a control belongs to the control, never to the world behind it.
    const Vec2 screen = in.pointerPosition();
    if (ui::pointerOverInterface(screen)) return;
    // The world is drawn in the field only: nothing in it is tapped from the margins.
    if (!engine_.screen().inField(screen)) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    Vec2 world = camera->screenToWorldPoint({screen.x, screen.y, 0}).xy();
    Collider2D* hit = physics::overlapPoint(world);
    if (!hit) return;
    // Handles, so behaviours a tap removes or adds on the same object are dealt with safely.
    std::vector<Ref<Behaviour>> targets;
    for (Behaviour* b : hit->gameObject().getComponents<Behaviour>()) targets.emplace_back(b);
    for (auto& b : targets)
      if (Behaviour* live = b.get(); live && Scene::callable(*live))
        Scene::guarded(*live, "OnTap", [](Behaviour& x) { x.OnTap(); });
  }

 private:
  Engine& engine_;
};
}  // namespace

void installObjectTaps(Engine& engine) {
  if (!engine.system<ObjectTapSystem>()) engine.addSystem<ObjectTapSystem>(engine);
}

}  // namespace eng
