// Sprite fragmenting: prepared fragment pieces that burst off an object, and the explosion push.
#pragma once
#include <vector>

#include "platform/math/Vec.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace eng {

class Fragmenter : public Component {
 public:
  // Prepared fragments: child objects with a sprite piece, a collider and a body (hidden until a burst).
  std::vector<Ref<GameObject>> fragments;
  // When nothing was prepared, the first burst cuts the sprite into pieces and launches nothing.
  bool allowRuntimeFragmentation = false;

  // Detaches every fragment keeping its world pose, shows it, gives it an impulse of 12 along this
  // object's up axis and a gravity factor of 5. The object itself stays.
  void explode();

  static constexpr float kImpulse = 12;
  static constexpr float kGravityFactor = 5;

 private:
  // Cuts the object's sprite into hidden pieces: children with a sprite, a polygon collider and a body.
  void prepare();
};

class ExplosionPush : public Behaviour {
 public:
  float force = 10;
  float radius = 3;
  float upliftModifier = 0;
  // Moves here; one physics step later pushes every body within the radius (objects named "hero"
  // excepted) away, with strength falling linearly to 0 at the radius, plus uplift when not 0.
  void doExplosion(Vec3 position);

  void FixedUpdate() override;

 private:
  void push();
  bool armed_ = false;
  int stepsToWait_ = 0;
};

}  // namespace eng
