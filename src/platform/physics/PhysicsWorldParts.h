// What the parts of the physics world share: Box2D conversions, liveness and the collision rules
// of layers. Only the physics world's own files include it.
#pragma once
#include <box2d/box2d.h>

#include <cstdint>

#include "platform/math/Vec.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace eng::physics_parts {

inline constexpr int kVelocityIterations = 8;
inline constexpr int kPositionIterations = 3;

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }

inline bool objectLive(const GameObject& o) { return o.activeInHierarchy() && !o.pendingDestroy(); }
inline bool colliderLive(const Collider2D& c) { return c.enabled() && objectLive(c.gameObject()); }

// Interface-layer colliders only meet each other.
inline uint16_t categoryOf(int layer) { return layer == GameObject::kInterfaceLayer ? 0x0002 : 0x0001; }
inline bool inMask(int layer, uint32_t mask) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u); }

inline uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

inline ShapeRecord* shapeOf(b2Fixture* f) { return reinterpret_cast<ShapeRecord*>(f->GetUserData().pointer); }

// Grows with every write to the transform of the object or of any of its parents.
inline unsigned chainVersion(const GameObject& o) {
  unsigned v = 0;
  for (const GameObject* p = &o; p; p = p->parent()) v += p->transform().version();
  return v;
}

// The world pose of the body's object is the one last read into the record: no transform of its
// chain was written and no parent changed since.
inline bool chainAsKnown(const BodyRecord& r) {
  const Scene* scene = r.object->scene();
  return scene && r.knownStructure == scene->structureVersion() && r.knownChainVersion == chainVersion(*r.object);
}
inline void noteChain(BodyRecord& r) {
  const Scene* scene = r.object->scene();
  r.knownStructure = scene ? scene->structureVersion() : ~0ul;
  r.knownChainVersion = chainVersion(*r.object);
}

inline int depthOf(const GameObject& o) {
  int d = 0;
  for (const GameObject* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

template <class F>
void queryAabb(const b2World& world, const b2AABB& box, F&& f) {
  struct Query : b2QueryCallback {
    F* fn;
    bool ReportFixture(b2Fixture* fixture) override { return (*fn)(fixture); }
  } q;
  q.fn = &f;
  world.QueryAABB(&q, box);
}

}  // namespace eng::physics_parts
