// The engine's Box2D world: bodies, shapes and joints of the scene's physics components, kept in step
// with the objects' transforms, and the contact callbacks after each step.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsRecords.h"

class b2World;
class b2Contact;
class b2Body;

namespace eng {

struct Affine2;
class Scene;

class PhysicsWorld {
 public:
  // The world of the bodies in `scene`.
  PhysicsWorld(Vec2 gravity, const Scene* scene);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of the current engine, if it has one.
  static PhysicsWorld* current();
  // The world of the scene the object lives in, if any.
  static PhysicsWorld* of(const GameObject& object);

  Vec2 gravity() const;
  void setGravity(Vec2 gravity);

  // One fixed step: transforms to bodies, kinematic moves, the Box2D step, poses back to the
  // objects, then the contact callbacks.
  void step(float dt);
  // Pushes what game code wrote to transforms (poses, scales, parents, layers) to the bodies now.
  void syncTransforms();

  // Component hooks.
  void attach(Rigidbody2D& body);
  void refresh(Rigidbody2D& body);        // shown, hidden, simulated switched
  void applySettings(Rigidbody2D& body);  // kind, gravity factor, drag, mass, fixed rotation
  void detach(Rigidbody2D& body);
  void requestMove(Rigidbody2D& body);  // movePosition / moveRotation was called
  void attach(Collider2D& collider);
  void refresh(Collider2D& collider);  // liveness, geometry or material changed
  void detach(Collider2D& collider);
  void attach(HingeJoint2D& hinge);
  void refresh(HingeJoint2D& hinge);  // liveness or settings changed: formed again
  void detach(HingeJoint2D& hinge);

  // Queries (transforms are synced first).
  std::vector<Collider2D*> overlapPoint(Vec2 point, uint32_t layerMask);
  std::vector<Collider2D*> overlapCircle(Vec2 centre, float radius, uint32_t layerMask);
  bool containsPoint(const ShapeRecord& shape, Vec2 point);

  size_t bodyCount() const { return bodies_.size(); }
  size_t pairCount() const { return contacts_.pairCount(); }

  // Box2D callbacks.
  void contactBegan(b2Contact* contact);
  void contactEnded(b2Contact* contact);
  void jointGone(b2Joint* joint);
  void fixtureGone(b2Fixture* fixture);

 private:
  struct Listeners;
  struct ShapeKeys {
    uint64_t chain = 0, pose = 0;
    Vec2 scale{1, 1};
    int layer = 0;
  };

  static Rigidbody2D* nearestBody(const GameObject& from);
  BodyRecord* ensureBody(Rigidbody2D& body);
  BodyRecord* createImplicitBody(ShapeRecord& shape);
  void makeBox2DBody(BodyRecord& record);
  void destroyBody(BodyRecord* record);
  bool bodyEnabled(const BodyRecord& record) const;
  int box2dType(const BodyRecord& record) const;
  void applyMass(BodyRecord& record);
  void syncPose(BodyRecord& record);
  void wakeAround(BodyRecord& record);
  void writeRootPose(BodyRecord& record);
  void writeChildPose(BodyRecord& record);

  void refreshShape(ShapeRecord& shape);
  void unassign(ShapeRecord& shape, bool leavingWorld);
  void buildFixtures(ShapeRecord& shape);
  void destroyFixtures(ShapeRecord& shape);
  ShapeKeys keysOf(const ShapeRecord& shape, Affine2* toBody) const;
  void setActive(ShapeRecord& shape, bool active);
  void applyFilter(ShapeRecord& shape);

  void formJoints();
  void formJoint(JointRecord& record);
  void dropJoint(JointRecord& record);

  void applyMoves(float dt);
  void finishMoves();
  void writeBack();
  void noteAgreement();
  void overlapPass();
  bool mayMeetFixed(Vec2 lower, Vec2 upper, const b2Body* body, bool withAny) const;
  bool describe(uint32_t id, ContactSide& side);

  const Scene* scene_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listeners> listeners_;
  b2Body* ground_ = nullptr;  // the other end of hinges anchored to the world
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::unordered_map<uint32_t, std::unique_ptr<ShapeRecord>> shapes_;
  std::vector<ShapeRecord*> active_;
  std::vector<std::unique_ptr<JointRecord>> joints_;
  std::vector<BodyRecord*> moving_;
  std::vector<std::pair<int, BodyRecord*>> childBodies_;
  std::vector<ShapeRecord*> rebuild_, reassign_;
  // The overlap pass's view of the non-dynamic bodies, gathered by the write-back.
  struct FixedFixture {
    Vec2 lower, upper;  // its box in Box2D's broad phase
    const b2Body* body;
  };
  std::vector<BodyRecord*> kinematic_;
  // Triggers and fixtures of bodies asking for full kinematic contacts, which meet any kinematic
  // fixture, and the others, which meet only those.
  std::vector<FixedFixture> meetingAny_, meetingSome_;
  ContactTracker contacts_;
  uint32_t nextShapeId_ = 0;
  bool jointsPending_ = false;
  // The scene's pose and structure versions when the bodies and the objects last agreed.
  bool agreed_ = false;
  unsigned long agreedPoses_ = 0, agreedStructure_ = 0;
};

}  // namespace eng
