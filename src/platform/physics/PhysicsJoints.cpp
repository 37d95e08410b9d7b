// The physics world's joints: hinges formed between their bodies once both exist, dropped when either goes.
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

// Keeps a JointRecord for each attached hinge and creates its Box2D revolute joint later, not at
// attach time. attach and refresh mark the record as wanted and raise jointsPending_;
// syncTransforms then calls formJoints once bodies and poses are up to date. The record outlives
// the joint: dropJoint and jointGone clear just the joint pointer, and detach removes the record
// itself.
void PhysicsWorld::attach(HingeJoint2D& h) {
  auto rec = std::make_unique<JointRecord>();
  rec->hinge = &h;
  h.world_ = this;
  h.record_ = rec.get();
  joints_.push_back(std::move(rec));
  refresh(h);
}

void PhysicsWorld::refresh(HingeJoint2D& h) {
  JointRecord* r = h.record_;
  if (!r) return;
  // The old joint goes even if the hinge stays live, so the next formJoints builds it again from
  // the current settings.
  dropJoint(*r);
  r->wanted = h.enabled() && objectLive(h.gameObject());
  if (r->wanted) jointsPending_ = true;
}

void PhysicsWorld::detach(HingeJoint2D& h) {
  JointRecord* r = h.record_;
  if (!r) return;
  dropJoint(*r);
  h.record_ = nullptr;
  h.world_ = nullptr;
  std::erase_if(joints_, [r](auto& j) { return j.get() == r; });
}

void PhysicsWorld::dropJoint(JointRecord& r) {
  if (r.joint) world_->DestroyJoint(r.joint);
  r.joint = nullptr;
}

// Box2D destroys the joint along with the body, so the pointer must be cleared here or dropJoint
// would destroy it a second time.
void PhysicsWorld::jointGone(b2Joint* j) {
  // A body at either end went away; the hinge lets go.
  if (auto* r = reinterpret_cast<JointRecord*>(j->GetUserData().pointer)) r->joint = nullptr;
}

void PhysicsWorld::formJoints() {
  // A hinge that cannot form in this pass is not tried again until something raises the flag, such
  // as a body being attached.
  jointsPending_ = false;
  for (auto& j : joints_)
    if (j->wanted && !j->joint) formJoint(*j);
}

void PhysicsWorld::formJoint(JointRecord& r) {
  HingeJoint2D& h = *r.hinge;
  Rigidbody2D* own = h.gameObject().getComponent<Rigidbody2D>();
  BodyRecord* ownRec = own ? ensureBody(*own) : nullptr;
  if (!ownRec) {
    if (!std::exchange(r.warned, true))
      log::warning("HingeJoint2D on " + h.gameObject().path() + " has no Rigidbody2D on its object to hold");
    return;
  }
  b2Body* other = ground_;
  GameObject* otherObject = nullptr;
  if (Rigidbody2D* cb = h.connected_.get()) {
    BodyRecord* cr = ensureBody(*cb);
    if (!cr) return;
    other = cr->body;
    otherObject = &cb->gameObject();
  } else if (h.connected_.dangling()) {
    return;  // the connected body is gone: nothing left to hang from
  }
  // Box2D requires the two ends of a joint to be different bodies.
  if (other == ownRec->body) return;
  Vec2 anchorWorld = h.transform().transformPoint(h.anchor_).xy();
  Vec2 connectedWorld = anchorWorld;
  // The connected anchor is local to the connected object, but a world point when the hinge hangs
  // from ground_.
  if (h.connectedAnchorSet_ && otherObject)
    connectedWorld = otherObject->transform().transformPoint(h.connectedAnchor_).xy();
  else if (h.connectedAnchorSet_)
    connectedWorld = h.connectedAnchor_;
  b2RevoluteJointDef def;
  def.bodyA = other;
  def.bodyB = ownRec->body;
  def.localAnchorA = other->GetLocalPoint(toB2(connectedWorld));
  def.localAnchorB = ownRec->body->GetLocalPoint(toB2(anchorWorld));
  // The pose at forming counts as joint angle zero. With the own body at 30 degrees and the other
  // at 10, the reference is 20, so limits of -45 and 45 allow a difference of -25 to 65.
  def.referenceAngle = ownRec->body->GetAngle() - other->GetAngle();
  def.enableLimit = h.useLimits_;
  float lo = h.lowerAngle_ * kDegToRad, hi = h.upperAngle_ * kDegToRad;
  // Limits given the wrong way round are put in order, as Box2D expects lower <= upper: 30 and -10
  // become -10 to 30.
  def.lowerAngle = std::min(lo, hi);
  def.upperAngle = std::max(lo, hi);
  def.collideConnected = false;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&r);
  r.joint = world_->CreateJoint(&def);
  ownRec->body->SetAwake(true);
}

}  // namespace eng
