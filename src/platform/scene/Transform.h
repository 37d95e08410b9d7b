// Local position, rotation about z (degrees) and scale, with world values through the parent chain.
#pragma once
#include <cstdint>

#include "platform/math/Vec.h"

namespace eng {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  Vec3 localPosition() const { return localPosition_; }
  float localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    touch();
  }
  void setLocalRotation(float degrees) {
    localRotation_ = degrees;
    touch(false);
  }
  // Both at once, counted as one write (the physics world's write-back of a root body's pose).
  void setLocalPose(Vec3 p, float degrees) {
    localPosition_ = p;
    localRotation_ = degrees;
    touch();
  }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    touch(false);
  }

  Vec3 position() const;    // world
  float rotation() const;   // world, degrees
  Vec3 lossyScale() const;  // world scale, product of the chain
  void setPosition(Vec3 world);
  void setRotation(float worldDegrees);

  // Maps a point from this object's local space to world space, and back.
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  // Unit axes of the object in world space.
  Vec2 up() const;
  Vec2 right() const;

  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
  void rotate(float degrees) { setLocalRotation(localRotation_ + degrees); }

  // Counts every write, so systems (physics) can tell when game code moved an object.
  unsigned version() const { return version_; }
  // Counts writes of the position only: what moves an object in the interface's layout (a pulse
  // of its scale or a turn does not).
  unsigned positionVersion() const { return positionVersion_; }
  GameObject& gameObject() const { return *owner_; }

  // Cosine and sine of the local rotation, kept while it stays the same.
  struct Turn {
    float c = 1, s = 0;
  };
  Turn localTurn() const;

 private:
  friend class GameObject;
  void touch(bool moved = true);
  GameObject* owner_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  unsigned version_ = 0;
  unsigned positionVersion_ = 0;
  mutable Turn turn_{};
  mutable std::uint32_t turnOf_ = 0;  // bits of the angle turn_ is for: +0 degrees
};

}  // namespace eng
