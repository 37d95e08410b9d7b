// One step of the physics world: transforms to bodies, kinematic moves, the Box2D step, poses back, and the contact
// pass.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/log/Log.h"
#include "platform/physics/ColliderGeometry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldParts.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace eng {
using namespace physics_parts;

void PhysicsWorld::syncTransforms() {
  // Nothing of the scene was written, moved or added since the bodies and the objects last agreed.
  if (scene_ && agreed_ && scene_->poseVersion() == agreedPoses_ && scene_->structureVersion() == agreedStructure_ &&
      !jointsPending_)
    return;
  rebuild_.clear();
  reassign_.clear();
  for (ShapeRecord* s : active_) {
    ShapeKeys k = keysOf(*s, nullptr);
    if (k.chain != s->chainKey)
      reassign_.push_back(s);
    else if (k.pose != s->poseKey || !(k.scale == s->bodyScale))
      rebuild_.push_back(s);
    else if (k.layer != s->layer) {
      s->layer = k.layer;
      applyFilter(*s);
    }
  }
  for (ShapeRecord* s : reassign_) refreshShape(*s);
  for (ShapeRecord* s : rebuild_)
    if (s->body) buildFixtures(*s);
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodyRecord& r = *bodies_[i];
    // The common case, a root object nobody wrote to, needs no call.
    if (!r.fresh && !r.object->parent() && r.object->transform().version() == r.knownVersion) continue;
    syncPose(r);
  }
  if (jointsPending_) formJoints();
  noteAgreement();
}

void PhysicsWorld::noteAgreement() {
  if (!scene_) return;
  agreed_ = true;
  agreedPoses_ = scene_->poseVersion();
  agreedStructure_ = scene_->structureVersion();
}

void PhysicsWorld::applyMoves(float dt) {
  for (BodyRecord* r : moving_) {
    b2Body* b = r->body;
    // Kept for finishMoves: the velocities set below are meant to last for this step alone.
    r->savedVelocity = fromB2(b->GetLinearVelocity());
    r->savedAngularVelocity = b->GetAngularVelocity();
    if (b->GetType() == b2_staticBody) continue;
    if (r->hasTargetRotation) {
      // The short way round.
      float now = b->GetAngle() * kRadToDeg;
      // At 350 degrees with a target of 10, the remainder of -340 is 20, so the target becomes 370
      // and the body turns 20 degrees forward, not 340 back.
      r->targetDegrees = now + std::remainder(r->targetDegrees - now, 360.0f);
    }
    // This is the velocity that covers the distance in one step: 0.5 units with a dt of 0.02 gives
    // 25 units per second.
    if (r->hasTarget) b->SetLinearVelocity(toB2((r->target - fromB2(b->GetPosition())) * (1.0f / dt)));
    if (r->hasTargetRotation) b->SetAngularVelocity((r->targetDegrees * kDegToRad - b->GetAngle()) / dt);
    b->SetAwake(true);
  }
}

void PhysicsWorld::finishMoves() {
  for (BodyRecord* r : moving_) {
    b2Body* b = r->body;
    if (b->GetType() != b2_staticBody) {
      b->SetLinearVelocity(toB2(r->savedVelocity));
      b->SetAngularVelocity(r->savedAngularVelocity);
      // The solver caps a step's travel; a kinematic move still ends where it was asked to.
      if (b->GetType() == b2_kinematicBody) {
        b2Vec2 p = r->hasTarget ? toB2(r->target) : b->GetPosition();
        float a = r->hasTargetRotation ? r->targetDegrees * kDegToRad : b->GetAngle();
        // Differences within rounding are left alone; the squared limit of 1e-10 stands for a
        // distance of 1e-5.
        if (b2DistanceSquared(p, b->GetPosition()) > 1e-10f || std::fabs(a - b->GetAngle()) > 1e-6f)
          b->SetTransform(p, a);
      }
    }
    // Clearing queuedMove lets requestMove queue the body again. Static bodies get here too, so a
    // move asked of one is dropped and not kept for later.
    r->hasTarget = r->hasTargetRotation = r->queuedMove = false;
  }
  moving_.clear();
}

void PhysicsWorld::writeBack() {
  childBodies_.clear();
  // The same walk gathers the overlap pass's view of the non-dynamic bodies: where their fixtures
  // stand, and which of them a kinematic body could meet (nothing here moves a body).
  kinematic_.clear();
  meetingAny_.clear();
  meetingSome_.clear();
  for (auto& rec : bodies_) {
    BodyRecord& r = *rec;
    b2Body* body = r.body;
    if (!body->IsEnabled()) continue;
    const b2BodyType type = body->GetType();
    if (type != b2_dynamicBody) {
      if (type == b2_kinematicBody) kinematic_.push_back(&r);
      const bool asks = r.rigidbody && r.rigidbody->useFullKinematicContacts();
      for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        const b2AABB& box = f->GetAABB(0);
        (asks || f->IsSensor() ? meetingAny_ : meetingSome_)
            .push_back({fromB2(box.lowerBound), fromB2(box.upperBound), body});
      }
      if (type == b2_staticBody) continue;
    }
    if (!r.rigidbody) continue;
    if (r.object->parent()) {
      childBodies_.emplace_back(depthOf(*r.object), &r);
      continue;
    }
    if (body->IsAwake()) writeRootPose(r);
  }
  // Parents first, so a child body keeps the world pose it was simulated at.
  // A handful, mostly of one depth: sorted in place (stably) without the buffer of std::stable_sort.
  if (childBodies_.size() > 64) {
    std::stable_sort(childBodies_.begin(), childBodies_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  } else {
    for (size_t i = 1; i < childBodies_.size(); ++i) {
      auto next = childBodies_[i];
      size_t j = i;
      for (; j > 0 && childBodies_[j - 1].first > next.first; --j) childBodies_[j] = childBodies_[j - 1];
      childBodies_[j] = next;
    }
  }
  for (auto& [depth, r] : childBodies_) writeChildPose(*r);
  // The poses just written are the bodies' own: they agree, unless game code writes again.
  noteAgreement();
}

namespace {
// Solid contacts between two non-dynamic bodies are reported when a kinematic side asks for them.
bool fullKinematicContacts(const BodyRecord& kinematic, const ShapeRecord& other) {
  auto asks = [](const BodyRecord* r) { return r && r->rigidbody && r->rigidbody->useFullKinematicContacts(); };
  return asks(&kinematic) || asks(other.body);
}
}  // namespace

void PhysicsWorld::overlapPass() {
  contacts_.beginOverlapPass();
  // A kinematic fixture is looked for in Box2D's tree only when one of the non-dynamic fixtures it
  // could meet (gathered by the write-back) stands near it: a query without any finds nothing.
  for (BodyRecord* rec : kinematic_) {
    b2Body* body = rec->body;
    const bool asks = rec->rigidbody && rec->rigidbody->useFullKinematicContacts();
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      const b2AABB& box = f->GetAABB(0);
      if (!mayMeetFixed(fromB2(box.lowerBound), fromB2(box.upperBound), body, asks || f->IsSensor())) continue;
      queryAabb(*world_, f->GetAABB(0), [&](b2Fixture* g) {
        b2Body* other = g->GetBody();
        if (other == body || other->GetType() == b2_dynamicBody) return true;  // Box2D reports those
        bool trigger = f->IsSensor() || g->IsSensor();
        if (!trigger && !fullKinematicContacts(*rec, *shapeOf(g))) return true;
        const b2Filter &fa = f->GetFilterData(), &fb = g->GetFilterData();
        if (!(fa.categoryBits & fb.maskBits) || !(fb.categoryBits & fa.maskBits)) return true;
        if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, body->GetTransform(), other->GetTransform()))
          contacts_.overlapFound(shapeOf(f)->id, shapeOf(g)->id, trigger);
        return true;
      });
    }
  }
  contacts_.endOverlapPass();
}

// Whether a fixture of `body` in the box from `lower` to `upper` has a non-dynamic fixture of another
// body near enough to overlap it: any of them when `withAny` (a trigger, or a body asking for full
// kinematic contacts), else only those that meet any fixture. Box2D's overlap test needs the shapes
// within a few epsilons of touching, and a fixture's box holds its shape where it stands, so boxes
// kept a margin apart cannot overlap.
bool PhysicsWorld::mayMeetFixed(Vec2 lower, Vec2 upper, const b2Body* body, bool withAny) const {
  constexpr float kMargin = b2_aabbExtension;
  lower = lower - Vec2{kMargin, kMargin};
  upper = upper + Vec2{kMargin, kMargin};
  auto near = [&](const std::vector<FixedFixture>& list) {
    for (const FixedFixture& g : list)
      if (g.lower.x <= upper.x && lower.x <= g.upper.x && g.lower.y <= upper.y && lower.y <= g.upper.y &&
          g.body != body)
        return true;
    return false;
  };
  return near(meetingAny_) || (withAny && near(meetingSome_));
}

void PhysicsWorld::contactBegan(b2Contact* c) {
  ShapeRecord* a = shapeOf(c->GetFixtureA());
  ShapeRecord* b = shapeOf(c->GetFixtureB());
  if (!a || !b) return;
  bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
  Vec2 point{}, relative{};
  // Sensor contacts have no manifold points, so point and relative stay zero for triggers.
  if (!trigger) {
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    int n = c->GetManifold()->pointCount;
    b2Vec2 p(0, 0);
    for (int i = 0; i < n; ++i) p += wm.points[i];
    if (n > 0) p *= 1.0f / static_cast<float>(n);
    point = fromB2(p);
    b2Body* ba = c->GetFixtureA()->GetBody();
    b2Body* bb = c->GetFixtureB()->GetBody();
    // Velocity of B as seen from A at the averaged contact point, spin included: with A at 3 and B
    // at -1 along x, it is -4.
    relative = fromB2(bb->GetLinearVelocityFromWorldPoint(p) - ba->GetLinearVelocityFromWorldPoint(p));
  }
  contacts_.touchBegan(a->id, b->id, trigger, point, relative);
}

void PhysicsWorld::contactEnded(b2Contact* c) {
  ShapeRecord* a = shapeOf(c->GetFixtureA());
  ShapeRecord* b = shapeOf(c->GetFixtureB());
  if (a && b) contacts_.touchEnded(a->id, b->id);
}

bool PhysicsWorld::describe(uint32_t id, ContactSide& side) {
  // Contacts name shapes by id and not by pointer, so a collider detached in the meantime is just
  // not found.
  auto it = shapes_.find(id);
  if (it == shapes_.end()) return false;
  ShapeRecord& s = *it->second;
  if (!s.active || !s.body || !s.body->body->IsEnabled() || !colliderLive(*s.collider)) return false;
  side.collider = s.collider;
  side.colliderObject = &s.collider->gameObject();
  side.bodyObject = s.body->rigidbody ? &s.body->rigidbody->gameObject() : side.colliderObject;
  side.velocity = fromB2(s.body->body->GetLinearVelocity());
  side.position = side.colliderObject->transform().position().xy();
  return true;
}

void PhysicsWorld::step(float dt) {
  // The negated form also turns away NaN, and a zero dt would cause a division by zero in
  // applyMoves.
  if (!(dt > 0)) return;
  syncTransforms();
  applyMoves(dt);
  world_->SetAllowSleeping(!scene_ || scene_->allowSleeping());
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  finishMoves();
  writeBack();
  overlapPass();
  // Dispatch waits until the poses are written back, so describe reads object positions that match
  // the finished step.
  contacts_.dispatch([this](uint32_t id, ContactSide& side) { return describe(id, side); });
}

}  // namespace eng
