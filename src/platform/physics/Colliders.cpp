// Colliders: box, circle and polygon outlines, the trigger switch and material, handed to the world.
#include <box2d/box2d.h>

#include "platform/physics/ColliderGeometry.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"

namespace eng {
namespace {
// Keeps collider settings on the component and passes changes on to the physics world. Setters
// store the value first and then call changed(), which asks the world for a refresh; without a
// world the value is just kept. The box, circle and polygon types differ in outline(), which
// describes the shape with its offset applied but before scale.
uint64_t g_colliderCount = 0;
}

// The counter is raised before it is read, so the first collider gets 1 and later ones get larger
// numbers.
Collider2D::Collider2D() : order_(++g_colliderCount) {}

void Collider2D::changed() {
  if (world_) world_->refresh(*this);
}

bool Collider2D::isTrigger() const { return isTrigger_; }
void Collider2D::setTrigger(bool on) {
  if (on == isTrigger_) return;
  isTrigger_ = on;
  changed();
}
Vec2 Collider2D::offset() const { return offset_; }
void Collider2D::setOffset(Vec2 offset) {
  offset_ = offset;
  changed();
}
void Collider2D::setFriction(float friction) {
  friction_ = friction;
  changed();
}
void Collider2D::setBounciness(float bounciness) {
  bounciness_ = bounciness;
  changed();
}
void Collider2D::setDensity(float density) {
  density_ = density;
  changed();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // The body the world has recorded comes first; without one, the object hierarchy is searched.
  if (record_ && record_->body) return record_->body->rigidbody;
  return gameObject().getComponentInParent<Rigidbody2D>();
}

bool Collider2D::inWorld() const {
  return record_ && record_->body && !record_->fixtures.empty() && record_->body->body->IsEnabled();
}

bool Collider2D::overlapPoint(Vec2 worldPoint) const {
  if (!world_ || !record_) return false;
  world_->syncTransforms();
  // The sync above lets the test use current transforms; record_ is checked again after that call,
  // before it is dereferenced.
  return record_ && world_->containsPoint(*record_, worldPoint);
}

void Collider2D::onAttach() {
  if (auto* w = PhysicsWorld::of(gameObject())) w->attach(*this);
}

void Collider2D::onActiveChanged(bool) { changed(); }

void Collider2D::onDetach() {
  // The world has to be told while the pointer is still set; once it is null, changed() does
  // nothing.
  if (world_) world_->detach(*this);
  world_ = nullptr;
}

Vec2 BoxCollider2D::size() const { return size_; }
void BoxCollider2D::setSize(Vec2 size) {
  size_ = size;
  changed();
}
void BoxCollider2D::outline(ColliderOutline& out) const {
  // A negative size gives the same box as a positive one: (-2, 4) has half extents 1 and 2.
  Vec2 h{std::fabs(size_.x) / 2, std::fabs(size_.y) / 2};
  Vec2 o = offset();
  out.circle = false;
  out.points = {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
}

float CircleCollider2D::radius() const { return radius_; }
void CircleCollider2D::setRadius(float radius) {
  radius_ = radius;
  changed();
}
void CircleCollider2D::outline(ColliderOutline& out) const {
  out.circle = true;
  out.centre = offset();
  out.radius = std::fabs(radius_);
}

const std::vector<Vec2>& PolygonCollider2D::points() const { return points_; }
void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  changed();
}
void PolygonCollider2D::outline(ColliderOutline& out) const {
  out.circle = false;
  out.points.clear();
  for (Vec2 p : points_) out.points.push_back(p + offset());
}

}  // namespace eng
