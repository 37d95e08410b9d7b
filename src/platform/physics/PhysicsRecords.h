// What the physics world keeps per body, collider shape and joint (Box2D types only declared here).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Vec.h"

class b2Body;
class b2Fixture;
class b2Joint;

namespace eng {

class GameObject;
class Rigidbody2D;
class Collider2D;
class HingeJoint2D;
struct ShapeRecord;

// A Box2D body: a Rigidbody2D's, or the fixed body of one collider whose object chain has none.
struct BodyRecord {
  b2Body* body = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // null for a collider's own fixed body
  GameObject* object = nullptr;      // the object carrying the body
  std::vector<ShapeRecord*> shapes;
  size_t index = 0;  // in the world's body list

  // The object's world pose and the body's pose as they were last made to agree, to tell when game
  // code moved the object and when the step moved the body.
  unsigned knownVersion = 0;
  // For an object with parents: the sum of the chain's transform versions and the scene's structure
  // version when objectPosition was last read from it. While both stay, so does the world pose.
  unsigned knownChainVersion = 0;
  unsigned long knownStructure = ~0ul;
  Vec2 objectPosition{};
  float objectDegrees = 0;
  Vec2 bodyPosition{};
  float bodyRadians = 0;
  bool fresh = true;   // the first sync takes the pose as given (placement right after creation)
  bool moved = false;  // a fixed body moved by its transform: it counts as kinematic from then on

  // A move asked for by movePosition / moveRotation, carried out over the next step.
  bool hasTarget = false;
  Vec2 target{};
  bool hasTargetRotation = false;
  float targetDegrees = 0;
  bool queuedMove = false;
  Vec2 savedVelocity{};
  float savedAngularVelocity = 0;
};

// One collider's fixtures on its body; the id names it in contact pairs.
struct ShapeRecord {
  uint32_t id = 0;
  Collider2D* collider = nullptr;
  BodyRecord* body = nullptr;  // null while the collider is not live
  std::vector<b2Fixture*> fixtures;
  size_t activeIndex = 0;  // in the world's list of live shapes
  bool active = false;
  // What the fixtures were built from, to tell when the hierarchy or a scale changed.
  uint64_t chainKey = 0;
  uint64_t poseKey = 0;
  Vec2 bodyScale{1, 1};
  int layer = 0;
};

struct JointRecord {
  HingeJoint2D* hinge = nullptr;
  b2Joint* joint = nullptr;
  bool wanted = false;  // the hinge is live and should hold its body
  bool warned = false;  // told once that it has no body of its own to hold
};

}  // namespace eng
