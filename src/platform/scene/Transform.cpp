// World values compose translation, rotation about z and scale down the parent chain.
#include "platform/scene/Transform.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace eng {
namespace {
// Scale first, then rotate, then translate: with scale 2, a 90 degree turn and position (5, 0),
// the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
Vec3 applyLocal(const Transform& t, Vec3 p) {
  Vec3 s = t.localScale();
  float r = t.localRotation() * kDegToRad;
  float c = std::cos(r), sn = std::sin(r);
  float x = p.x * s.x, y = p.y * s.y;
  Vec3 lp = t.localPosition();
  return {lp.x + c * x - sn * y, lp.y + sn * x + c * y, lp.z + p.z * s.z};
}
// Undoes applyLocal's steps in reverse order, so (5, 2) in that example returns to (1, 0).
Vec3 invertLocal(const Transform& t, Vec3 p) {
  Vec3 lp = t.localPosition();
  float x = p.x - lp.x, y = p.y - lp.y;
  float r = -t.localRotation() * kDegToRad;
  float c = std::cos(r), sn = std::sin(r);
  Vec3 s = t.localScale();
  // A zero scale has no inverse; the tiny divisor keeps the division from being by zero.
  auto safe = [](float v) { return std::fabs(v) < 1e-12f ? 1e-12f : v; };
  return {(c * x - sn * y) / safe(s.x), (sn * x + c * y) / safe(s.y), (p.z - lp.z) / safe(s.z)};
}
}  // namespace

// Rotation and scale writes pass false: they count as pose changes but leave the position version
// and interface layout alone.
void Transform::touch(bool moved) {
  ++version_;
  // An object not yet in a scene still counts its own versions.
  Scene* scene = owner_ ? owner_->scene_ : nullptr;
  if (scene) scene->notePoseChange();
  if (!moved) return;
  ++positionVersion_;
  if (scene && owner_->layer_ == GameObject::kInterfaceLayer) scene->noteInterfaceChange(*owner_);
}

Vec3 Transform::transformPoint(Vec3 local) const {
  // Innermost first: each pass lifts the point into the next parent's space.
  for (const GameObject* o = owner_; o; o = o->parent()) local = applyLocal(o->transform(), local);
  return local;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  // Undo the chain from the root down.
  std::vector<const GameObject*> chain;
  for (const GameObject* o = owner_; o; o = o->parent()) chain.push_back(o);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) world = invertLocal((*it)->transform(), world);
  return world;
}

// The local position is already in the parent's space, so this object's own rotation and scale
// play no part.
Vec3 Transform::position() const {
  GameObject* p = owner_->parent();
  return p ? p->transform().transformPoint(localPosition_) : localPosition_;
}

// Angles are summed without wrapping: 350 under a parent at 20 gives 370.
float Transform::rotation() const {
  float r = localRotation_;
  for (const GameObject* o = owner_->parent(); o; o = o->parent()) r += o->transform().localRotation();
  return r;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const GameObject* o = owner_->parent(); o; o = o->parent()) {
    Vec3 ps = o->transform().localScale();
    s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
  }
  return s;
}

void Transform::setPosition(Vec3 world) {
  GameObject* p = owner_->parent();
  setLocalPosition(p ? p->transform().inverseTransformPoint(world) : world);
}

// Under a parent at 30 degrees, a world angle of 90 is stored as 60.
void Transform::setRotation(float worldDegrees) {
  GameObject* p = owner_->parent();
  setLocalRotation(p ? worldDegrees - p->transform().rotation() : worldDegrees);
}

// Built from the angle alone, so scale never changes its length; at 90 degrees it is (-1, 0).
Vec2 Transform::up() const {
  float r = rotation() * kDegToRad;
  return {-std::sin(r), std::cos(r)};
}

Vec2 Transform::right() const {
  float r = rotation() * kDegToRad;
  return {std::cos(r), std::sin(r)};
}

}  // namespace eng
