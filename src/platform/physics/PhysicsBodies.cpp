// The physics world's bodies: made for rigidbodies (or implicitly for lone colliders), their kind, mass and pose kept
// in step with the objects.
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

Rigidbody2D* PhysicsWorld::nearestBody(const GameObject& from) {
  for (const GameObject* o = &from; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* rb = fastCast<Rigidbody2D>(c.get()); rb && !rb->gone_) return rb;
  return nullptr;
}

bool PhysicsWorld::bodyEnabled(const BodyRecord& r) const {
  if (!r.rigidbody) return true;  // a collider's own body exists only while the collider is live
  return r.rigidbody->simulated_ && objectLive(*r.object);
}

int PhysicsWorld::box2dType(const BodyRecord& r) const {
  if (r.rigidbody && r.rigidbody->type_ == BodyType::Dynamic) return b2_dynamicBody;
  if (r.rigidbody && r.rigidbody->type_ == BodyType::Kinematic) return b2_kinematicBody;
  // A fixed body that game code moves counts as kinematic, so it meets other non-moving colliders
  // and wakes the bodies it runs into.
  return r.moved ? b2_kinematicBody : b2_staticBody;
}

void PhysicsWorld::makeBox2DBody(BodyRecord& r) {
  const Transform& t = r.object->transform();
  b2BodyDef def;
  def.type = static_cast<b2BodyType>(box2dType(r));
  r.objectPosition = t.position().xy();
  r.objectDegrees = t.rotation();
  r.bodyPosition = r.objectPosition;
  r.bodyRadians = r.objectDegrees * kDegToRad;
  r.knownVersion = t.version();
  noteChain(r);
  def.position = toB2(r.bodyPosition);
  def.angle = r.bodyRadians;
  def.enabled = bodyEnabled(r);
  def.userData.pointer = reinterpret_cast<uintptr_t>(&r);
  if (Rigidbody2D* rb = r.rigidbody) {
    def.gravityScale = rb->gravityScale_;
    def.linearDamping = rb->linearDrag_;
    def.angularDamping = rb->angularDrag_;
    def.fixedRotation = rb->fixedRotation_;
    def.linearVelocity = toB2(rb->velocity_);
    def.angularVelocity = rb->angularVelocity_ * kDegToRad;
  }
  r.body = world_->CreateBody(&def);
  r.index = bodies_.size();
}

BodyRecord* PhysicsWorld::ensureBody(Rigidbody2D& rb) {
  if (rb.record_) return rb.record_;
  if (rb.gone_ || !rb.gameObject().scene()) return nullptr;
  auto rec = std::make_unique<BodyRecord>();
  rec->rigidbody = &rb;
  rec->object = &rb.gameObject();
  makeBox2DBody(*rec);
  rb.world_ = this;
  rb.record_ = rec.get();
  bodies_.push_back(std::move(rec));
  applyMass(*bodies_.back());
  return bodies_.back().get();
}

BodyRecord* PhysicsWorld::createImplicitBody(ShapeRecord& s) {
  auto rec = std::make_unique<BodyRecord>();
  rec->object = &s.collider->gameObject();
  makeBox2DBody(*rec);
  bodies_.push_back(std::move(rec));
  return bodies_.back().get();
}

void PhysicsWorld::destroyBody(BodyRecord* r) {
  std::erase(moving_, r);
  if (r->rigidbody) {
    Vec2 v = fromB2(r->body->GetLinearVelocity());
    r->rigidbody->velocity_ = v;
    r->rigidbody->angularVelocity_ = r->body->GetAngularVelocity() * kRadToDeg;
    r->rigidbody->record_ = nullptr;
  }
  world_->DestroyBody(r->body);
  size_t i = r->index;
  if (i + 1 != bodies_.size()) {
    std::swap(bodies_[i], bodies_.back());
    bodies_[i]->index = i;
  }
  bodies_.pop_back();
}

void PhysicsWorld::applyMass(BodyRecord& r) {
  if (!r.rigidbody || r.body->GetType() != b2_dynamicBody) return;
  // The body's mass is set directly; the colliders only say how it is spread.
  float m = 0, inertia = 0;
  b2Vec2 centre(0, 0);
  for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext()) {
    b2MassData md;
    f->GetShape()->ComputeMass(&md, std::max(f->GetDensity(), 1e-3f));
    m += md.mass;
    centre += md.mass * md.center;
    inertia += md.I;
  }
  b2MassData out;
  out.mass = std::max(r.rigidbody->mass_, 1e-4f);
  if (m > 0) {
    centre *= 1.0f / m;
    float aboutCentre = inertia - m * b2Dot(centre, centre);
    out.center = centre;
    out.I = aboutCentre * (out.mass / m) + out.mass * b2Dot(centre, centre);
  } else {
    out.center.SetZero();
    out.I = 0;
  }
  r.body->SetMassData(&out);
}

void PhysicsWorld::attach(Rigidbody2D& rb) {
  rb.world_ = this;
  if (!ensureBody(rb)) return;
  // Colliders below that belonged to another body (or to none) now belong to this one.
  rb.gameObject().visit([&](GameObject& o) {
    for (auto& c : o.components())
      if (auto* col = fastCast<Collider2D>(c.get());
          col && col->record_ && col->record_->body && col->record_->body != rb.record_ && nearestBody(o) == &rb)
        refreshShape(*col->record_);
  });
  jointsPending_ = true;
}

void PhysicsWorld::refresh(Rigidbody2D& rb) {
  BodyRecord* r = rb.record_;
  if (!r) return;
  bool enable = bodyEnabled(*r);
  if (enable == r->body->IsEnabled()) return;
  if (enable) {
    syncPose(*r);
    r->body->SetEnabled(true);
    r->body->SetAwake(true);
  } else {
    r->body->SetEnabled(false);
    // A body leaving the world ends its contacts silently.
    for (ShapeRecord* s : r->shapes) contacts_.forget(s->id);
  }
}

void PhysicsWorld::applySettings(Rigidbody2D& rb) {
  BodyRecord* r = rb.record_;
  if (!r) return;
  auto type = static_cast<b2BodyType>(box2dType(*r));
  if (r->body->GetType() != type) r->body->SetType(type);
  r->body->SetGravityScale(rb.gravityScale_);
  r->body->SetLinearDamping(rb.linearDrag_);
  r->body->SetAngularDamping(rb.angularDrag_);
  if (r->body->IsFixedRotation() != rb.fixedRotation_) r->body->SetFixedRotation(rb.fixedRotation_);
  applyMass(*r);
  if (type != b2_staticBody) r->body->SetAwake(true);
  refresh(rb);
}

void PhysicsWorld::detach(Rigidbody2D& rb) {
  BodyRecord* r = rb.record_;
  if (!r) return;
  std::vector<ShapeRecord*> shapes = r->shapes;
  for (ShapeRecord* s : shapes) {
    unassign(*s, true);
    refreshShape(*s);  // a collider still live finds its new body (or none)
  }
  destroyBody(r);
  rb.world_ = nullptr;
}

void PhysicsWorld::requestMove(Rigidbody2D& rb) {
  BodyRecord* r = rb.record_;
  if (!r || r->queuedMove) return;
  r->queuedMove = true;
  moving_.push_back(r);
}

// The object's pose goes to the body when game code changed it since the last agreement.
void PhysicsWorld::syncPose(BodyRecord& r) {
  const Transform& t = r.object->transform();
  unsigned version = t.version();
  bool fresh = std::exchange(r.fresh, false);
  const bool root = !r.object->parent();
  if (root ? version == r.knownVersion : chainAsKnown(r)) return;
  r.knownVersion = version;
  Vec2 p = t.position().xy();
  float deg = t.rotation();
  if (!root) noteChain(r);
  if (p == r.objectPosition && deg == r.objectDegrees) return;
  r.objectPosition = p;
  r.objectDegrees = deg;
  r.bodyPosition = p;
  r.bodyRadians = deg * kDegToRad;
  r.body->SetTransform(toB2(p), r.bodyRadians);
  if (!fresh && !r.moved && box2dType(r) == b2_staticBody) {
    r.moved = true;
    r.body->SetType(b2_kinematicBody);
  }
  if (r.body->GetType() != b2_staticBody)
    r.body->SetAwake(true);
  else
    wakeAround(r);
}

// The body's pose goes to its root object when the step moved it. A root's world pose is its local
// one: written as is, and known without reading it back.
void PhysicsWorld::writeRootPose(BodyRecord& r) {
  const b2Vec2& p = r.body->GetPosition();
  const float angle = r.body->GetAngle();
  Transform& t = r.object->transform();
  if (p.x == r.bodyPosition.x && p.y == r.bodyPosition.y && angle == r.bodyRadians && t.version() == r.knownVersion)
    return;
  r.bodyPosition = fromB2(p);
  r.bodyRadians = angle;
  const float degrees = angle * kRadToDeg;
  t.setLocalPose({p.x, p.y, t.localPosition().z}, degrees);
  r.objectPosition = r.bodyPosition;
  r.objectDegrees = degrees;
  r.knownVersion = t.version();
}

// The body's pose goes to its object through the parents when the step moved it.
void PhysicsWorld::writeChildPose(BodyRecord& r) {
  Vec2 p = fromB2(r.body->GetPosition());
  float angle = r.body->GetAngle();
  Transform& t = r.object->transform();
  if (p == r.bodyPosition && angle == r.bodyRadians) {
    if (chainAsKnown(r)) return;
    if (t.position().xy() == r.objectPosition && t.rotation() == r.objectDegrees) {
      noteChain(r);
      return;
    }
  }
  r.bodyPosition = p;
  r.bodyRadians = angle;
  float z = t.position().z;
  t.setPosition({p.x, p.y, z});
  t.setRotation(angle * kRadToDeg);
  r.objectPosition = t.position().xy();
  r.objectDegrees = t.rotation();
  noteChain(r);
  r.knownVersion = t.version();
}

}  // namespace eng
