// HingeJoint2D: a pin between this object's body and another body or a point of the world.
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

// Holds the hinge's settings and tells the physics world when they change. Setters store first and
// then call changed(), which does nothing while there is no world, so a hinge can be set up before
// it is attached.
Rigidbody2D* HingeJoint2D::connectedBody() const { return connected_.get(); }

void HingeJoint2D::setConnectedBody(Rigidbody2D* body) {
  connected_ = body;
  changed();
}

Vec2 HingeJoint2D::anchor() const { return anchor_; }
Vec2 HingeJoint2D::connectedAnchor() const { return connectedAnchor_; }

void HingeJoint2D::setAnchor(Vec2 local) {
  anchor_ = local;
  changed();
}

void HingeJoint2D::setConnectedAnchor(Vec2 point) {
  connectedAnchor_ = point;
  // A separate flag is needed because (0, 0) is itself a valid anchor.
  connectedAnchorSet_ = true;
  changed();
}

void HingeJoint2D::setLimits(bool on, float lowerDegrees, float upperDegrees) {
  useLimits_ = on;
  lowerAngle_ = lowerDegrees;
  upperAngle_ = upperDegrees;
  changed();
}

bool HingeJoint2D::formed() const { return record_ && record_->joint; }

void HingeJoint2D::changed() {
  if (world_) world_->refresh(*this);
}

void HingeJoint2D::onAttach() {
  if (auto* w = PhysicsWorld::of(gameObject())) w->attach(*this);
}

void HingeJoint2D::onActiveChanged(bool) { changed(); }

void HingeJoint2D::onDetach() {
  // Detaching comes before the pointer is cleared, since the call goes through it.
  if (world_) world_->detach(*this);
  world_ = nullptr;
}

}  // namespace eng
