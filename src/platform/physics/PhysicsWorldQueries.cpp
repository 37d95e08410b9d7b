// The physics world's queries: colliders at a point or in a circle, and whether a shape holds a point.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/log/Log.h"
#include "platform/physics/ColliderGeometry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldParts.h"
#include "platform/scene/GameObject.h"

namespace eng {
using namespace physics_parts;

// Finds the colliders at a point or touching a circle. Both searches sync transforms first, let
// Box2D propose fixtures by bounding box, then narrow them by layer and exact shape. containsPoint
// tests a single shape and does not sync, so it sees the body where it was last placed.
std::vector<Collider2D*> PhysicsWorld::overlapPoint(Vec2 point, uint32_t layerMask) {
  syncTransforms();
  std::vector<Collider2D*> out;
  b2AABB box;
  box.lowerBound = toB2(point - Vec2{1e-4f, 1e-4f});
  box.upperBound = toB2(point + Vec2{1e-4f, 1e-4f});
  queryAabb(*world_, box, [&](b2Fixture* f) {
    ShapeRecord* s = shapeOf(f);
    // Returning true tells Box2D to go on with the next fixture; a mask of 4 lets through layer 2
    // alone.
    if (!s || !inMask(s->layer, layerMask) || !f->TestPoint(toB2(point))) return true;
    // One collider can own several fixtures, but is listed once.
    if (std::find(out.begin(), out.end(), s->collider) == out.end()) out.push_back(s->collider);
    return true;
  });
  // Later created colliders come first.
  std::sort(out.begin(), out.end(),
            [](const Collider2D* a, const Collider2D* b) { return a->creationOrder() > b->creationOrder(); });
  return out;
}

std::vector<Collider2D*> PhysicsWorld::overlapCircle(Vec2 centre, float radius, uint32_t layerMask) {
  syncTransforms();
  std::vector<Collider2D*> out;
  // Written as a negation so that a NaN radius is turned away along with zero and negative ones.
  if (!(radius > 0)) return out;
  b2CircleShape circle;
  circle.m_p = toB2(centre);
  circle.m_radius = radius;
  // The circle's centre is already in world coordinates, so its transform must add nothing.
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  box.lowerBound = toB2(centre - Vec2{radius, radius});
  box.upperBound = toB2(centre + Vec2{radius, radius});
  queryAabb(*world_, box, [&](b2Fixture* f) {
    ShapeRecord* s = shapeOf(f);
    if (!s || !inMask(s->layer, layerMask)) return true;
    if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) return true;
    if (std::find(out.begin(), out.end(), s->collider) == out.end()) out.push_back(s->collider);
    return true;
  });
  return out;
}

bool PhysicsWorld::containsPoint(const ShapeRecord& s, Vec2 point) {
  // A shape without a body, or on a disabled one, holds no point.
  if (!s.body || !s.body->body->IsEnabled()) return false;
  for (b2Fixture* f : s.fixtures)
    if (f->TestPoint(toB2(point))) return true;
  return false;
}

}  // namespace eng
