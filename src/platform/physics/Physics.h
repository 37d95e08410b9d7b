// 2D physics components over Box2D: bodies, colliders, trigger areas, hinge joints.
// Game code sees only these types. Units: world units, degrees, seconds.
#pragma once
#include <vector>

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace eng {

enum class BodyType { Dynamic, Kinematic, Static };
enum class ForceMode { Force, Impulse };

class Rigidbody2D : public Component {
 public:
  BodyType bodyType() const;
  void setBodyType(BodyType type);
  float gravityScale() const;
  void setGravityScale(float factor);
  float mass() const;
  void setMass(float mass);
  float linearDrag() const;
  void setLinearDrag(float drag);
  float angularDrag() const;
  void setAngularDrag(float drag);
  bool simulated() const;
  void setSimulated(bool on);
  bool fixedRotation() const;
  void setFixedRotation(bool on);

  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  float angularVelocity() const;  // degrees per second
  void setAngularVelocity(float degreesPerSecond);

  void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
  void addTorque(float torque, ForceMode mode = ForceMode::Force);
  // Kinematic bodies move there over the next step, pushing dynamic bodies they meet.
  void movePosition(Vec2 worldPosition);
  void moveRotation(float worldDegrees);

  Vec2 position() const;
  float rotation() const;
};

class Collider2D : public Component {
 public:
  bool isTrigger() const;
  void setTrigger(bool on);
  Vec2 offset() const;
  void setOffset(Vec2 offset);
  // The body this collider belongs to: its object's, or the nearest parent's; none means static.
  Rigidbody2D* attachedRigidbody() const;
  bool overlapPoint(Vec2 worldPoint) const;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const;
  void setSize(Vec2 size);
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const;
  void setRadius(float radius);
};

class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const;
  void setPoints(std::vector<Vec2> points);
};

class HingeJoint2D : public Component {
 public:
  // Another body, or none for a world anchor.
  Rigidbody2D* connectedBody() const;
  void setConnectedBody(Rigidbody2D* body);
  Vec2 anchor() const;            // local to this object
  Vec2 connectedAnchor() const;   // local to the connected body, or world when none
};

// Scene queries.
namespace physics {
// Colliders of live objects containing the point, topmost (last created) first.
std::vector<Collider2D*> overlapPointAll(Vec2 worldPoint);
Collider2D* overlapPoint(Vec2 worldPoint);
Vec2 gravity();
}  // namespace physics

}  // namespace eng
