// The Box2D world behind the physics components: making and ending it, and finding the world of an object.
#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/ColliderGeometry.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorldParts.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace eng {
using namespace physics_parts;

// Ties a Box2D world to a scene and to the components simulated in it. The constructor publishes
// the world as a part of the scene, which is how of() finds it from an object, while current()
// goes through the engine's physics system. The listeners forward Box2D's contact and destruction
// callbacks to the world's own methods. The destructor undoes these links, so that components
// which outlive the world hold no pointers into it.
struct PhysicsWorld::Listeners : b2ContactListener, b2DestructionListener {
  explicit Listeners(PhysicsWorld& w) : world(w) {}
  void BeginContact(b2Contact* c) override { world.contactBegan(c); }
  void EndContact(b2Contact* c) override { world.contactEnded(c); }
  void SayGoodbye(b2Joint* j) override { world.jointGone(j); }
  void SayGoodbye(b2Fixture* f) override { world.fixtureGone(f); }
  PhysicsWorld& world;
};

PhysicsWorld::PhysicsWorld(Vec2 gravity, const Scene* scene)
    : scene_(scene), world_(std::make_unique<b2World>(toB2(gravity))), listeners_(std::make_unique<Listeners>(*this)) {
  if (scene_) scene_->setPart<PhysicsWorld>(this);
  world_->SetContactListener(listeners_.get());
  world_->SetDestructionListener(listeners_.get());
  b2BodyDef def;
  // A default definition gives a static body at the origin, and it gets no fixture here.
  ground_ = world_->CreateBody(&def);
}

PhysicsWorld::~PhysicsWorld() {
  // Components still holding records (objects that were never destroyed) let go of them.
  for (auto& j : joints_) {
    j->hinge->record_ = nullptr;
    j->hinge->world_ = nullptr;
  }
  for (auto& [id, s] : shapes_) {
    s->collider->record_ = nullptr;
    s->collider->world_ = nullptr;
  }
  for (auto& b : bodies_) {
    // A body record may have no Rigidbody2D, and then no component points back to it.
    if (!b->rigidbody) continue;
    b->rigidbody->record_ = nullptr;
    b->rigidbody->world_ = nullptr;
  }
  // listeners_ is declared after world_ and so is destroyed first; unhooked here, the Box2D world
  // never holds dangling listeners.
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
  // Clears the entry only while it is still this world, so another one set since stays in place.
  if (scene_ && scene_->part<PhysicsWorld>() == this) scene_->setPart<PhysicsWorld>(nullptr);
}

PhysicsWorld* PhysicsWorld::current() {
  if (!Engine::exists()) return nullptr;
  auto* system = Engine::current().system<PhysicsSystem>();
  return system ? &system->world() : nullptr;
}

PhysicsWorld* PhysicsWorld::of(const GameObject& object) {
  return object.scene() ? object.scene()->part<PhysicsWorld>() : nullptr;
}

Vec2 PhysicsWorld::gravity() const { return fromB2(world_->GetGravity()); }
void PhysicsWorld::setGravity(Vec2 g) { world_->SetGravity(toB2(g)); }

}  // namespace eng
