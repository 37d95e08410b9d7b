// World values compose translation, rotation about z and scale down the parent chain.
#include "platform/scene/Transform.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace eng {
namespace {
Vec3 applyLocal(const Transform& t, Vec3 p) {
  Vec3 s = t.localScale();
  const auto [c, sn] = t.localTurn();
  float x = p.x * s.x, y = p.y * s.y;
  Vec3 lp = t.localPosition();
  return {lp.x + c * x - sn * y, lp.y + sn * x + c * y, lp.z + p.z * s.z};
}
Vec3 invertLocal(const Transform& t, Vec3 p) {
  Vec3 lp = t.localPosition();
  float x = p.x - lp.x, y = p.y - lp.y;
  float r = -t.localRotation() * kDegToRad;
  float c = std::cos(r), sn = std::sin(r);
  Vec3 s = t.localScale();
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

namespace {
// Undoes the chain from the root down, with no list of it on the heap.
Vec3 invertChain(const GameObject& o, Vec3 world) {
  if (const GameObject* p = o.parent()) world = invertChain(*p, world);
  return invertLocal(o.transform(), world);
}
}  // namespace

Vec3 Transform::inverseTransformPoint(Vec3 world) const { return invertChain(*owner_, world); }

Transform::Turn Transform::localTurn() const {
  // Most objects keep their turn from one frame to the next: the cosine and sine are worked out
  // again only when the angle changed (compared bit for bit, so -0 and 0 stay apart).
  const auto bits = std::bit_cast<std::uint32_t>(localRotation_);
  if (bits != turnOf_) {
    const float r = localRotation_ * kDegToRad;
    turn_ = {std::cos(r), std::sin(r)};
    turnOf_ = bits;
  }
  return turn_;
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

Vec2 Transform::up() const {
  // A root's world turn is its local one, whose cosine and sine are kept.
  if (!owner_->parent()) {
    const Turn t = localTurn();
    return {-t.s, t.c};
  }
  float r = rotation() * kDegToRad;
  return {-std::sin(r), std::cos(r)};
}

Vec2 Transform::right() const {
  if (!owner_->parent()) {
    const Turn t = localTurn();
    return {t.c, t.s};
  }
  float r = rotation() * kDegToRad;
  return {std::cos(r), std::sin(r)};
}

}  // namespace eng
