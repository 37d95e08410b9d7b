// Rigidbody2D: settings kept on the component, live state read from and written to its Box2D body.
#include <box2d/box2d.h>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"

namespace eng {
namespace {
// Keeps a rigidbody's settings on the component and passes each change to the physics world while
// it is attached to one. Setters store first and then call the world, which gets the component
// itself and not the new value. With a record, velocity and pose are read from the Box2D body;
// without one, they come from the stored fields or the transform. Angles are degrees here and
// radians in Box2D.
b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }
}  // namespace

BodyType Rigidbody2D::bodyType() const { return type_; }
float Rigidbody2D::gravityScale() const { return gravityScale_; }
float Rigidbody2D::mass() const { return mass_; }
float Rigidbody2D::linearDrag() const { return linearDrag_; }
float Rigidbody2D::angularDrag() const { return angularDrag_; }
bool Rigidbody2D::simulated() const { return simulated_; }
bool Rigidbody2D::fixedRotation() const { return fixedRotation_; }

void Rigidbody2D::setBodyType(BodyType type) {
  type_ = type;
  if (world_) world_->applySettings(*this);
}
void Rigidbody2D::setGravityScale(float factor) {
  gravityScale_ = factor;
  if (world_) world_->applySettings(*this);
}
void Rigidbody2D::setMass(float mass) {
  mass_ = mass;
  if (world_) world_->applySettings(*this);
}
void Rigidbody2D::setLinearDrag(float drag) {
  linearDrag_ = drag;
  if (world_) world_->applySettings(*this);
}
void Rigidbody2D::setAngularDrag(float drag) {
  angularDrag_ = drag;
  if (world_) world_->applySettings(*this);
}
void Rigidbody2D::setSimulated(bool on) {
  simulated_ = on;
  // Goes through refresh, not applySettings, since this switches whether the body takes part, as
  // hiding the object does.
  if (world_) world_->refresh(*this);
}
void Rigidbody2D::setFixedRotation(bool on) {
  fixedRotation_ = on;
  if (world_) world_->applySettings(*this);
}

// A record alone is not enough: its body may be disabled.
bool Rigidbody2D::inWorld() const { return record_ && record_->body->IsEnabled(); }
bool Rigidbody2D::isAwake() const { return inWorld() && record_->body->IsAwake(); }

Vec2 Rigidbody2D::velocity() const { return record_ ? fromB2(record_->body->GetLinearVelocity()) : velocity_; }

// The stored copy answers velocity() while there is no record. Box2D ignores the call for a static
// body, which goes on reporting zero.
void Rigidbody2D::setVelocity(Vec2 v) {
  velocity_ = v;
  if (record_) record_->body->SetLinearVelocity(toB2(v));
}

float Rigidbody2D::angularVelocity() const {
  // A body turning at π radians per second reads as 180.
  return record_ ? record_->body->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (record_) record_->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

// Forces and torques act over the next step, impulses at once; Box2D units (mass × units / s).
void Rigidbody2D::addForce(Vec2 force, ForceMode mode) {
  // Without a record the push is dropped, not kept for later.
  if (!record_) return;
  // The last argument wakes a sleeping body, which would otherwise ignore the force.
  if (mode == ForceMode::Force)
    record_->body->ApplyForceToCenter(toB2(force), true);
  else
    record_->body->ApplyLinearImpulseToCenter(toB2(force), true);
}

// Off the centre of mass this also turns the body: a force of (0, 10) applied 2 units to its right
// adds a torque of 20.
void Rigidbody2D::addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode) {
  if (!record_) return;
  if (mode == ForceMode::Force)
    record_->body->ApplyForce(toB2(force), toB2(worldPoint), true);
  else
    record_->body->ApplyLinearImpulse(toB2(force), toB2(worldPoint), true);
}

void Rigidbody2D::addTorque(float torque, ForceMode mode) {
  if (!record_) return;
  if (mode == ForceMode::Force)
    record_->body->ApplyTorque(torque, true);
  else
    record_->body->ApplyAngularImpulse(torque, true);
}

void Rigidbody2D::movePosition(Vec2 worldPosition) {
  if (!inWorld() || type_ == BodyType::Static) {
    // Without a moving body there is nothing to push with: the object simply goes there.
    Vec3 p = transform().position();
    // Physics is flat, so the object's own z is kept.
    transform().setPosition({worldPosition.x, worldPosition.y, p.z});
    return;
  }
  // Only notes the target; the body is moved during the world's next step. A second call before
  // then overwrites the first target.
  record_->hasTarget = true;
  record_->target = worldPosition;
  world_->requestMove(*this);
}

void Rigidbody2D::moveRotation(float worldDegrees) {
  if (!inWorld() || type_ == BodyType::Static) {
    transform().setRotation(worldDegrees);
    return;
  }
  // Has its own flag beside the position's, so one step can carry either move or both.
  record_->hasTargetRotation = true;
  record_->targetDegrees = worldDegrees;
  world_->requestMove(*this);
}

Vec2 Rigidbody2D::position() const {
  return record_ ? fromB2(record_->body->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const { return record_ ? record_->body->GetAngle() * kRadToDeg : transform().rotation(); }

// In a scene without a physics world nothing is attached, and the setters then only store their
// values.
void Rigidbody2D::onAttach() {
  if (auto* w = PhysicsWorld::of(gameObject())) w->attach(*this);
}

void Rigidbody2D::onActiveChanged(bool) {
  if (world_) world_->refresh(*this);
}

void Rigidbody2D::onDetach() {
  gone_ = true;
  if (world_) world_->detach(*this);
  // Cleared after the world has let go, so later setter calls no longer reach it.
  world_ = nullptr;
}

}  // namespace eng
