// The sweep of strays left behind by the climb.
#include "core/StraySweep.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/physics/Physics.h"

namespace game {

// Destroys stray obstacles by comparing each one's position with the one noted at the previous
// sweep. The candidate roots come from a cached list, and each is matched to its earlier note by
// life token, read along with a cursor. An object met for the first time is only noted, so it
// takes two sweeps to destroy one.
StraySweep::Seen* StraySweep::lastSeen(const void* key, size_t& cursor) {
  for (size_t i = cursor; i < last_.size(); ++i)
    if (last_[i].key == key) {
      cursor = i + 1;
      return &last_[i];
    }
  // Out of the roots' order (a root moved): the rest of the list.
  for (size_t i = 0; i < cursor && i < last_.size(); ++i)
    if (last_[i].key == key) return &last_[i];
  return nullptr;
}

const std::vector<eng::GameObject*>& StraySweep::candidates() {
  const eng::Scene& scene = eng::scene();
  Candidates& c = candidates_;
  // The raw pointers in the list are reused only while all three numbers match; any change
  // rebuilds it.
  if (c.serial == scene.serial() && c.structure == scene.structureVersion() && c.lookup == scene.lookupVersion())
    return c.roots;
  c.serial = scene.serial();
  c.structure = scene.structureVersion();
  c.lookup = scene.lookupVersion();
  c.roots.clear();
  for (auto& root : scene.roots())
    if (root->compareTag("Obstacle") && root->getComponent<eng::Rigidbody2D>()) c.roots.push_back(root.get());
  return c.roots;
}

void StraySweep::sweep(eng::Vec2 viewLo, eng::Vec2 viewHi) {
  next_.clear();
  size_t cursor = 0;
  const float centreX = (viewLo.x + viewHi.x) * 0.5f;
  for (eng::GameObject* candidate : candidates()) {
    eng::GameObject& o = *candidate;
    // Skipped objects are not noted, so one switched back on starts afresh.
    if (o.pendingDestroy() || !o.activeSelf()) continue;
    const eng::Vec2 at = o.transform().position().xy();
    const void* key = o.lifeToken().get();
    Seen* was = lastSeen(key, cursor);
    if (was) {
      const eng::Vec2 before = was->at;
      const bool below = at.y < viewLo.y - kMargin && at.y <= before.y;
      // With the view's x from -5 to 5, an obstacle at 54 goes if it was at 53.5, but stays if it
      // was at 55.
      const bool aside = (at.x < viewLo.x - kMargin || at.x > viewHi.x + kMargin) &&
                         std::fabs(at.x - centreX) >= std::fabs(before.x - centreX);
      if (below || aside) {
        eng::scene().destroy(&o);
        continue;
      }
    }
    // The pin moves along with the key, so the token's address stays taken.
    next_.push_back({key, was ? std::move(was->pin) : o.lifeToken(), at});
  }
  std::swap(last_, next_);
}

}  // namespace game
