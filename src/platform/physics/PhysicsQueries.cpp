// Scene queries on the current engine's physics world.
#include "platform/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

namespace physics {

std::vector<Collider2D*> overlapPointAll(Vec2 worldPoint, uint32_t layerMask) {
  PhysicsWorld* w = PhysicsWorld::current();
  // Without a current world the result is an empty list, the same as when nothing is hit.
  return w ? w->overlapPoint(worldPoint, layerMask) : std::vector<Collider2D*>{};
}

Collider2D* overlapPoint(Vec2 worldPoint, uint32_t layerMask) {
  // Gathers every hit and keeps the first, so it relies on overlapPointAll putting the topmost
  // collider in front.
  auto all = overlapPointAll(worldPoint, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> overlapCircleAll(Vec2 centre, float radius, uint32_t layerMask) {
  PhysicsWorld* w = PhysicsWorld::current();
  return w ? w->overlapCircle(centre, radius, layerMask) : std::vector<Collider2D*>{};
}

Vec2 gravity() {
  PhysicsWorld* w = PhysicsWorld::current();
  // With no world this still gives a downward pull, not zero.
  return w ? w->gravity() : Vec2{0, -9.81f};
}

}  // namespace physics

}  // namespace eng
