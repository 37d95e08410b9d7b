// The sweep of strays left behind by the climb.
#include "core/StraySweep.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/physics/Physics.h"

namespace game {

void StraySweep::sweep(eng::Vec2 viewLo, eng::Vec2 viewHi) {
  next_.clear();
  const float centreX = (viewLo.x + viewHi.x) * 0.5f;
  for (auto& root : eng::scene().roots()) {
    eng::GameObject& o = *root;
    if (o.pendingDestroy() || !o.activeSelf() || !o.compareTag("Obstacle") || !o.getComponent<eng::Rigidbody2D>())
      continue;
    const eng::Vec2 at = o.transform().position().xy();
    const void* key = o.lifeToken().get();
    auto was = last_.find(key);
    if (was != last_.end()) {
      const eng::Vec2 before = was->second.at;
      const bool below = at.y < viewLo.y - kMargin && at.y <= before.y;
      const bool aside = (at.x < viewLo.x - kMargin || at.x > viewHi.x + kMargin) &&
                         std::fabs(at.x - centreX) >= std::fabs(before.x - centreX);
      if (below || aside) {
        eng::scene().destroy(&o);
        continue;
      }
    }
    next_[key] = {o.lifeToken(), at};
  }
  std::swap(last_, next_);
}

}  // namespace game
