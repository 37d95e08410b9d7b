// 2D physics components over Box2D: bodies, colliders, trigger areas, hinge joints.
// Game code sees only these types. Units: world units, degrees, seconds.
//
// Contacts are delivered after each physics step to the behaviours of the object carrying the
// collider and, when different, of the object carrying its body. A trigger pair tells each side the
// object carrying the other collider; a collision tells the object carrying the other body, or the
// other collider's object when it has no body. Trigger pairs report whenever one side is not static
// (a collider without a body that game code moves counts as moving); collisions need a dynamic side.
// A collider that leaves the world (hidden, destroyed, switched off) ends its pairs silently.
// Interface-layer colliders only meet each other.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace eng {

class PhysicsWorld;
struct BodyRecord;
struct ShapeRecord;
struct JointRecord;
struct ColliderOutline;
void registerPhysicsComponents();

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
  // A kinematic body with this set also reports solid collisions with kinematic and static bodies
  // (Box2D itself only reports those against dynamic bodies): a dragged kinematic shield knocking a
  // kinematic block loose relies on it.
  bool useFullKinematicContacts() const { return fullKinematicContacts_; }
  void setUseFullKinematicContacts(bool on) { fullKinematicContacts_ = on; }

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

  // False while the body takes no part in the world (hidden object, not simulated, no world).
  bool inWorld() const;
  bool isAwake() const;

 protected:
  void onAttach() override;
  void onActiveChanged(bool active) override;
  void onDetach() override;

 private:
  friend class PhysicsWorld;
  friend void registerPhysicsComponents();
  BodyType type_ = BodyType::Dynamic;
  float gravityScale_ = 1;
  float mass_ = 1;
  float linearDrag_ = 0;
  float angularDrag_ = 0.05f;
  bool simulated_ = true;
  bool fixedRotation_ = false;
  bool fullKinematicContacts_ = false;
  // Kept while the body is not in a world; handed over when it joins one.
  Vec2 velocity_{};
  float angularVelocity_ = 0;
  bool gone_ = false;  // detached: no body may be made for it again
  PhysicsWorld* world_ = nullptr;
  BodyRecord* record_ = nullptr;
};

class Collider2D : public Component {
 public:
  Collider2D();
  bool isTrigger() const;
  void setTrigger(bool on);
  Vec2 offset() const;
  void setOffset(Vec2 offset);
  float friction() const { return friction_; }
  void setFriction(float friction);
  float bounciness() const { return bounciness_; }
  void setBounciness(float bounciness);
  float density() const { return density_; }
  void setDensity(float density);
  // The body this collider belongs to: its object's, or the nearest parent's; none means static.
  Rigidbody2D* attachedRigidbody() const;
  bool overlapPoint(Vec2 worldPoint) const;
  // True while the collider has a shape in the world (live, not scaled away).
  bool inWorld() const;
  // Creation order, for "topmost first" in point queries.
  uint64_t creationOrder() const { return order_; }

 protected:
  void onAttach() override;
  void onActiveChanged(bool active) override;
  void onDetach() override;
  // Tells the world the geometry or material changed.
  void changed();

 private:
  friend class PhysicsWorld;
  friend void registerPhysicsComponents();
  // The shape in this object's own space, before scale.
  virtual void outline(ColliderOutline& out) const = 0;
  bool isTrigger_ = false;
  Vec2 offset_{};
  float friction_ = 0.4f;
  float bounciness_ = 0;
  float density_ = 1;
  uint64_t order_ = 0;
  PhysicsWorld* world_ = nullptr;
  ShapeRecord* record_ = nullptr;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const;
  void setSize(Vec2 size);

 private:
  friend void registerPhysicsComponents();
  void outline(ColliderOutline& out) const override;
  Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const;
  void setRadius(float radius);

 private:
  friend void registerPhysicsComponents();
  void outline(ColliderOutline& out) const override;
  float radius_ = 0.5f;
};

class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const;
  void setPoints(std::vector<Vec2> points);

 private:
  friend void registerPhysicsComponents();
  void outline(ColliderOutline& out) const override;
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

class HingeJoint2D : public Component {
 public:
  // Another body, or none for a world anchor.
  Rigidbody2D* connectedBody() const;
  void setConnectedBody(Rigidbody2D* body);
  Vec2 anchor() const;           // local to this object
  Vec2 connectedAnchor() const;  // local to the connected body, or world when none
  void setAnchor(Vec2 local);
  // Setting it fixes the connected anchor; until then it is taken from the anchor when the joint forms.
  void setConnectedAnchor(Vec2 point);
  bool useLimits() const { return useLimits_; }
  void setLimits(bool on, float lowerDegrees, float upperDegrees);
  float lowerAngle() const { return lowerAngle_; }
  float upperAngle() const { return upperAngle_; }
  // True while the joint holds its body.
  bool formed() const;

 protected:
  void onAttach() override;
  void onActiveChanged(bool active) override;
  void onDetach() override;

 private:
  friend class PhysicsWorld;
  friend void registerPhysicsComponents();
  void changed();
  Ref<Rigidbody2D> connected_;
  Vec2 anchor_{};
  Vec2 connectedAnchor_{};
  bool connectedAnchorSet_ = false;
  bool useLimits_ = false;
  float lowerAngle_ = 0;
  float upperAngle_ = 359;
  PhysicsWorld* world_ = nullptr;
  JointRecord* record_ = nullptr;
};

// Scene queries. Layer masks: bit n stands for layer n.
namespace physics {
constexpr uint32_t kAllLayers = 0xffffffffu;
// Colliders of live objects containing the point, topmost (last created) first.
std::vector<Collider2D*> overlapPointAll(Vec2 worldPoint, uint32_t layerMask = kAllLayers);
Collider2D* overlapPoint(Vec2 worldPoint, uint32_t layerMask = kAllLayers);
// Colliders of live objects overlapping the circle, in no particular order.
std::vector<Collider2D*> overlapCircleAll(Vec2 centre, float radius, uint32_t layerMask = kAllLayers);
Vec2 gravity();
}  // namespace physics

}  // namespace eng
