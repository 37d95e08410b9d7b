// 0.001 units along its own x axis every physics step.
#include "obstacles/forwardSpike.h"

#include "platform/scene/GameObject.h"

namespace game {

void forwardSpike::FixedUpdate() { transform().translate(eng::Vec3(transform().right() * 0.001f)); }

}  // namespace game
