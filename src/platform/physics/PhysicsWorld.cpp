// The Box2D world behind the physics components, and how it follows the scene's transforms.
#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/ColliderGeometry.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/GameObject.h"

namespace eng {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }

bool objectLive(const GameObject& o) { return o.activeInHierarchy() && !o.pendingDestroy(); }
bool colliderLive(const Collider2D& c) { return c.enabled() && objectLive(c.gameObject()); }

// Interface-layer colliders only meet each other.
uint16_t categoryOf(int layer) { return layer == GameObject::kInterfaceLayer ? 0x0002 : 0x0001; }
bool inMask(int layer, uint32_t mask) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u); }

uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

ShapeRecord* shapeOf(b2Fixture* f) { return reinterpret_cast<ShapeRecord*>(f->GetUserData().pointer); }

int depthOf(const GameObject& o) {
  int d = 0;
  for (const GameObject* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

template <class F>
void queryAabb(const b2World& world, const b2AABB& box, F&& f) {
  struct Query : b2QueryCallback {
    F* fn;
    bool ReportFixture(b2Fixture* fixture) override { return (*fn)(fixture); }
  } q;
  q.fn = &f;
  world.QueryAABB(&q, box);
}

}  // namespace

struct PhysicsWorld::Listeners : b2ContactListener, b2DestructionListener {
  explicit Listeners(PhysicsWorld& w) : world(w) {}
  void BeginContact(b2Contact* c) override { world.contactBegan(c); }
  void EndContact(b2Contact* c) override { world.contactEnded(c); }
  void SayGoodbye(b2Joint* j) override { world.jointGone(j); }
  void SayGoodbye(b2Fixture* f) override { world.fixtureGone(f); }
  PhysicsWorld& world;
};

namespace {
std::vector<PhysicsWorld*>& liveWorlds() {
  static std::vector<PhysicsWorld*> worlds;
  return worlds;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Vec2 gravity, const Scene* scene)
    : scene_(scene), world_(std::make_unique<b2World>(toB2(gravity))), listeners_(std::make_unique<Listeners>(*this)) {
  liveWorlds().push_back(this);
  world_->SetContactListener(listeners_.get());
  world_->SetDestructionListener(listeners_.get());
  b2BodyDef def;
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
    if (!b->rigidbody) continue;
    b->rigidbody->record_ = nullptr;
    b->rigidbody->world_ = nullptr;
  }
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
  std::erase(liveWorlds(), this);
}

PhysicsWorld* PhysicsWorld::current() {
  if (!Engine::exists()) return nullptr;
  auto* system = Engine::current().system<PhysicsSystem>();
  return system ? &system->world() : nullptr;
}

PhysicsWorld* PhysicsWorld::of(const GameObject& object) {
  if (!object.scene()) return nullptr;
  for (PhysicsWorld* w : liveWorlds())
    if (w->scene_ == object.scene()) return w;
  return nullptr;
}

Vec2 PhysicsWorld::gravity() const { return fromB2(world_->GetGravity()); }
void PhysicsWorld::setGravity(Vec2 g) { world_->SetGravity(toB2(g)); }

// ---- Bodies ----

Rigidbody2D* PhysicsWorld::nearestBody(const GameObject& from) {
  for (const GameObject* o = &from; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && !rb->gone_) return rb;
  return nullptr;
}

bool PhysicsWorld::bodyEnabled(const BodyRecord& r) const {
  if (!r.rigidbody) return true;  // a collider's own body exists only while the collider is live
  return r.rigidbody->simulated_ && objectLive(*r.object);
}

int PhysicsWorld::box2dType(const BodyRecord& r) const {
  if (r.rigidbody && r.rigidbody->type_ == BodyType::Dynamic) return b2_dynamicBody;
  if (r.rigidbody && r.rigidbody->type_ == BodyType::Kinematic) return b2_kinematicBody;
  // A fixed body that game code moves counts as kinematic, so it meets other non-moving colliders
  // and wakes the bodies it runs into.
  return r.moved ? b2_kinematicBody : b2_staticBody;
}

void PhysicsWorld::makeBox2DBody(BodyRecord& r) {
  const Transform& t = r.object->transform();
  b2BodyDef def;
  def.type = static_cast<b2BodyType>(box2dType(r));
  r.objectPosition = t.position().xy();
  r.objectDegrees = t.rotation();
  r.bodyPosition = r.objectPosition;
  r.bodyRadians = r.objectDegrees * kDegToRad;
  r.knownVersion = t.version();
  def.position = toB2(r.bodyPosition);
  def.angle = r.bodyRadians;
  def.enabled = bodyEnabled(r);
  def.userData.pointer = reinterpret_cast<uintptr_t>(&r);
  if (Rigidbody2D* rb = r.rigidbody) {
    def.gravityScale = rb->gravityScale_;
    def.linearDamping = rb->linearDrag_;
    def.angularDamping = rb->angularDrag_;
    def.fixedRotation = rb->fixedRotation_;
    def.linearVelocity = toB2(rb->velocity_);
    def.angularVelocity = rb->angularVelocity_ * kDegToRad;
  }
  r.body = world_->CreateBody(&def);
  r.index = bodies_.size();
}

BodyRecord* PhysicsWorld::ensureBody(Rigidbody2D& rb) {
  if (rb.record_) return rb.record_;
  if (rb.gone_ || !rb.gameObject().scene()) return nullptr;
  auto rec = std::make_unique<BodyRecord>();
  rec->rigidbody = &rb;
  rec->object = &rb.gameObject();
  makeBox2DBody(*rec);
  rb.world_ = this;
  rb.record_ = rec.get();
  bodies_.push_back(std::move(rec));
  applyMass(*bodies_.back());
  return bodies_.back().get();
}

BodyRecord* PhysicsWorld::createImplicitBody(ShapeRecord& s) {
  auto rec = std::make_unique<BodyRecord>();
  rec->object = &s.collider->gameObject();
  makeBox2DBody(*rec);
  bodies_.push_back(std::move(rec));
  return bodies_.back().get();
}

void PhysicsWorld::destroyBody(BodyRecord* r) {
  std::erase(moving_, r);
  if (r->rigidbody) {
    Vec2 v = fromB2(r->body->GetLinearVelocity());
    r->rigidbody->velocity_ = v;
    r->rigidbody->angularVelocity_ = r->body->GetAngularVelocity() * kRadToDeg;
    r->rigidbody->record_ = nullptr;
  }
  world_->DestroyBody(r->body);
  size_t i = r->index;
  if (i + 1 != bodies_.size()) {
    std::swap(bodies_[i], bodies_.back());
    bodies_[i]->index = i;
  }
  bodies_.pop_back();
}

void PhysicsWorld::applyMass(BodyRecord& r) {
  if (!r.rigidbody || r.body->GetType() != b2_dynamicBody) return;
  // The body's mass is set directly; the colliders only say how it is spread.
  float m = 0, inertia = 0;
  b2Vec2 centre(0, 0);
  for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext()) {
    b2MassData md;
    f->GetShape()->ComputeMass(&md, std::max(f->GetDensity(), 1e-3f));
    m += md.mass;
    centre += md.mass * md.center;
    inertia += md.I;
  }
  b2MassData out;
  out.mass = std::max(r.rigidbody->mass_, 1e-4f);
  if (m > 0) {
    centre *= 1.0f / m;
    float aboutCentre = inertia - m * b2Dot(centre, centre);
    out.center = centre;
    out.I = aboutCentre * (out.mass / m) + out.mass * b2Dot(centre, centre);
  } else {
    out.center.SetZero();
    out.I = 0;
  }
  r.body->SetMassData(&out);
}

void PhysicsWorld::attach(Rigidbody2D& rb) {
  rb.world_ = this;
  if (!ensureBody(rb)) return;
  // Colliders below that belonged to another body (or to none) now belong to this one.
  rb.gameObject().visit([&](GameObject& o) {
    for (auto& c : o.components())
      if (auto* col = dynamic_cast<Collider2D*>(c.get());
          col && col->record_ && col->record_->body && col->record_->body != rb.record_ && nearestBody(o) == &rb)
        refreshShape(*col->record_);
  });
  jointsPending_ = true;
}

void PhysicsWorld::refresh(Rigidbody2D& rb) {
  BodyRecord* r = rb.record_;
  if (!r) return;
  bool enable = bodyEnabled(*r);
  if (enable == r->body->IsEnabled()) return;
  if (enable) {
    syncPose(*r);
    r->body->SetEnabled(true);
    r->body->SetAwake(true);
  } else {
    r->body->SetEnabled(false);
    // A body leaving the world ends its contacts silently.
    for (ShapeRecord* s : r->shapes) contacts_.forget(s->id);
  }
}

void PhysicsWorld::applySettings(Rigidbody2D& rb) {
  BodyRecord* r = rb.record_;
  if (!r) return;
  auto type = static_cast<b2BodyType>(box2dType(*r));
  if (r->body->GetType() != type) r->body->SetType(type);
  r->body->SetGravityScale(rb.gravityScale_);
  r->body->SetLinearDamping(rb.linearDrag_);
  r->body->SetAngularDamping(rb.angularDrag_);
  if (r->body->IsFixedRotation() != rb.fixedRotation_) r->body->SetFixedRotation(rb.fixedRotation_);
  applyMass(*r);
  if (type != b2_staticBody) r->body->SetAwake(true);
  refresh(rb);
}

void PhysicsWorld::detach(Rigidbody2D& rb) {
  BodyRecord* r = rb.record_;
  if (!r) return;
  std::vector<ShapeRecord*> shapes = r->shapes;
  for (ShapeRecord* s : shapes) {
    unassign(*s, true);
    refreshShape(*s);  // a collider still live finds its new body (or none)
  }
  destroyBody(r);
  rb.world_ = nullptr;
}

void PhysicsWorld::requestMove(Rigidbody2D& rb) {
  BodyRecord* r = rb.record_;
  if (!r || r->queuedMove) return;
  r->queuedMove = true;
  moving_.push_back(r);
}

// The object's pose goes to the body when game code changed it since the last agreement.
void PhysicsWorld::syncPose(BodyRecord& r) {
  const Transform& t = r.object->transform();
  unsigned version = t.version();
  bool fresh = std::exchange(r.fresh, false);
  if (version == r.knownVersion && !r.object->parent()) return;
  r.knownVersion = version;
  Vec2 p = t.position().xy();
  float deg = t.rotation();
  if (p == r.objectPosition && deg == r.objectDegrees) return;
  r.objectPosition = p;
  r.objectDegrees = deg;
  r.bodyPosition = p;
  r.bodyRadians = deg * kDegToRad;
  r.body->SetTransform(toB2(p), r.bodyRadians);
  if (!fresh && !r.moved && box2dType(r) == b2_staticBody) {
    r.moved = true;
    r.body->SetType(b2_kinematicBody);
  }
  if (r.body->GetType() != b2_staticBody)
    r.body->SetAwake(true);
  else
    wakeAround(r);
}

// The body's pose goes to its object (through any parents) when the step moved it.
void PhysicsWorld::writePose(BodyRecord& r) {
  const b2Transform& xf = r.body->GetTransform();
  Vec2 p = fromB2(xf.p);
  float angle = r.body->GetAngle();
  Transform& t = r.object->transform();
  bool bodySame = p == r.bodyPosition && angle == r.bodyRadians;
  if (bodySame && t.version() == r.knownVersion && !r.object->parent()) return;
  if (bodySame && r.object->parent() && t.position().xy() == r.objectPosition && t.rotation() == r.objectDegrees)
    return;
  float z = t.position().z;
  t.setPosition({p.x, p.y, z});
  t.setRotation(angle * kRadToDeg);
  r.bodyPosition = p;
  r.bodyRadians = angle;
  r.objectPosition = t.position().xy();
  r.objectDegrees = t.rotation();
  r.knownVersion = t.version();
}

// ---- Shapes ----

void PhysicsWorld::attach(Collider2D& c) {
  auto rec = std::make_unique<ShapeRecord>();
  rec->id = ++nextShapeId_;
  rec->collider = &c;
  c.world_ = this;
  c.record_ = rec.get();
  ShapeRecord& s = *rec;
  shapes_[s.id] = std::move(rec);
  refreshShape(s);
}

void PhysicsWorld::refresh(Collider2D& c) {
  if (c.record_) refreshShape(*c.record_);
}

void PhysicsWorld::detach(Collider2D& c) {
  ShapeRecord* s = c.record_;
  if (!s) return;
  if (s->body) unassign(*s, true);
  contacts_.forget(s->id);
  c.record_ = nullptr;
  c.world_ = nullptr;
  shapes_.erase(s->id);
}

void PhysicsWorld::setActive(ShapeRecord& s, bool active) {
  if (s.active == active) return;
  s.active = active;
  if (active) {
    s.activeIndex = active_.size();
    active_.push_back(&s);
  } else {
    size_t i = s.activeIndex;
    if (i + 1 != active_.size()) {
      active_[i] = active_.back();
      active_[i]->activeIndex = i;
    }
    active_.pop_back();
  }
}

// Finds the collider's body and builds its fixtures, or takes it out of the world when not live.
void PhysicsWorld::refreshShape(ShapeRecord& s) {
  bool live = colliderLive(*s.collider) && s.collider->gameObject().scene();
  BodyRecord* target = nullptr;
  if (live) {
    if (Rigidbody2D* rb = nearestBody(s.collider->gameObject())) {
      target = ensureBody(*rb);
      if (!target) live = false;
    }
  }
  if (!live) {
    if (s.body) unassign(s, true);
    return;
  }
  bool implicitNow = s.body && !s.body->rigidbody;
  bool wantImplicit = target == nullptr;
  if (s.body && (implicitNow != wantImplicit || (!wantImplicit && s.body != target))) unassign(s, false);
  if (!s.body) {
    s.body = wantImplicit ? createImplicitBody(s) : target;
    s.body->shapes.push_back(&s);
  }
  setActive(s, true);
  buildFixtures(s);
}

void PhysicsWorld::unassign(ShapeRecord& s, bool leavingWorld) {
  destroyFixtures(s);
  BodyRecord* b = s.body;
  s.body = nullptr;
  setActive(s, false);
  if (b) {
    std::erase(b->shapes, &s);
    if (!b->rigidbody)
      destroyBody(b);
    else
      applyMass(*b);
  }
  // A collider leaving the world ends its contacts without callbacks.
  if (leavingWorld) contacts_.forget(s.id);
}

PhysicsWorld::ShapeKeys PhysicsWorld::keysOf(const ShapeRecord& s, Affine2* toBody) const {
  ShapeKeys k;
  const GameObject* c = &s.collider->gameObject();
  const GameObject* b = s.body ? s.body->object : c;
  k.layer = c->layer();
  uint64_t chain = 1469598103934665603ull, pose = chain;
  bool below = true;
  Vec2 scale{1, 1};
  Affine2 m;
  for (const GameObject* o = c; o; o = o->parent()) {
    chain = mix(chain, reinterpret_cast<uintptr_t>(o));
    if (o == b) below = false;
    const Transform& t = o->transform();
    if (below) {
      pose = mix(pose, t.version());
      if (toBody) m = Affine2::pose(t.localPosition().xy(), t.localRotation(), t.localScale().xy()).after(m);
    } else {
      Vec3 ls = t.localScale();
      scale = {scale.x * ls.x, scale.y * ls.y};
    }
  }
  k.chain = chain;
  k.pose = pose;
  k.scale = scale;
  // The body carries its object's position and rotation; scale is baked into the shapes.
  if (toBody) *toBody = Affine2::scaling(scale).after(m);
  return k;
}

void PhysicsWorld::buildFixtures(ShapeRecord& s) {
  destroyFixtures(s);
  Affine2 toBody;
  ShapeKeys k = keysOf(s, &toBody);
  s.chainKey = k.chain;
  s.poseKey = k.pose;
  s.bodyScale = k.scale;
  s.layer = k.layer;
  ColliderOutline outline;
  s.collider->outline(outline);
  const Collider2D& c = *s.collider;
  b2FixtureDef def;
  def.friction = c.friction_;
  def.restitution = c.bounciness_;
  def.density = c.density_;
  def.isSensor = c.isTrigger_;
  def.filter.categoryBits = categoryOf(s.layer);
  def.filter.maskBits = categoryOf(s.layer);
  def.userData.pointer = reinterpret_cast<uintptr_t>(&s);
  for (const ConvexPiece& piece : convexPieces(outline, toBody)) {
    b2CircleShape circle;
    b2PolygonShape polygon;
    if (piece.circle) {
      circle.m_p = toB2(piece.centre);
      circle.m_radius = piece.radius;
      def.shape = &circle;
    } else {
      b2Vec2 corners[b2_maxPolygonVertices];
      for (size_t i = 0; i < piece.points.size(); ++i) corners[i] = toB2(piece.points[i]);
      polygon.Set(corners, static_cast<int32>(piece.points.size()));
      def.shape = &polygon;
    }
    s.fixtures.push_back(s.body->body->CreateFixture(&def));
  }
  applyMass(*s.body);
  if (s.body->body->GetType() != b2_staticBody)
    s.body->body->SetAwake(true);
  else
    wakeAround(*s.body);
}

// A fixed body that appears or jumps next to sleeping bodies wakes them, or Box2D would not look at
// the new contacts until something else moves.
void PhysicsWorld::wakeAround(BodyRecord& r) {
  for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext())
    queryAabb(*world_, f->GetAABB(0), [](b2Fixture* g) {
      if (g->GetBody()->GetType() == b2_dynamicBody) g->GetBody()->SetAwake(true);
      return true;
    });
}

void PhysicsWorld::destroyFixtures(ShapeRecord& s) {
  if (s.fixtures.empty()) return;
  b2Body* body = s.body->body;
  // Partners resting against the old shape wake up, so their contacts are looked at again.
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
    for (b2Fixture* f : s.fixtures)
      if (e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f) e->other->SetAwake(true);
  if (body->GetType() != b2_staticBody) body->SetAwake(true);
  for (b2Fixture* f : s.fixtures) body->DestroyFixture(f);
  s.fixtures.clear();
}

void PhysicsWorld::applyFilter(ShapeRecord& s) {
  b2Filter filter;
  filter.categoryBits = categoryOf(s.layer);
  filter.maskBits = categoryOf(s.layer);
  for (b2Fixture* f : s.fixtures) f->SetFilterData(filter);
}

void PhysicsWorld::fixtureGone(b2Fixture* f) {
  if (ShapeRecord* s = shapeOf(f)) std::erase(s->fixtures, f);
}

// ---- Joints ----

void PhysicsWorld::attach(HingeJoint2D& h) {
  auto rec = std::make_unique<JointRecord>();
  rec->hinge = &h;
  h.world_ = this;
  h.record_ = rec.get();
  joints_.push_back(std::move(rec));
  refresh(h);
}

void PhysicsWorld::refresh(HingeJoint2D& h) {
  JointRecord* r = h.record_;
  if (!r) return;
  dropJoint(*r);
  r->wanted = h.enabled() && objectLive(h.gameObject());
  if (r->wanted) jointsPending_ = true;
}

void PhysicsWorld::detach(HingeJoint2D& h) {
  JointRecord* r = h.record_;
  if (!r) return;
  dropJoint(*r);
  h.record_ = nullptr;
  h.world_ = nullptr;
  std::erase_if(joints_, [r](auto& j) { return j.get() == r; });
}

void PhysicsWorld::dropJoint(JointRecord& r) {
  if (r.joint) world_->DestroyJoint(r.joint);
  r.joint = nullptr;
}

void PhysicsWorld::jointGone(b2Joint* j) {
  // A body at either end went away; the hinge lets go.
  if (auto* r = reinterpret_cast<JointRecord*>(j->GetUserData().pointer)) r->joint = nullptr;
}

void PhysicsWorld::formJoints() {
  jointsPending_ = false;
  for (auto& j : joints_)
    if (j->wanted && !j->joint) formJoint(*j);
}

void PhysicsWorld::formJoint(JointRecord& r) {
  HingeJoint2D& h = *r.hinge;
  Rigidbody2D* own = h.gameObject().getComponent<Rigidbody2D>();
  BodyRecord* ownRec = own ? ensureBody(*own) : nullptr;
  if (!ownRec) {
    if (!std::exchange(r.warned, true))
      log::warning("HingeJoint2D on " + h.gameObject().path() + " has no Rigidbody2D on its object to hold");
    return;
  }
  b2Body* other = ground_;
  GameObject* otherObject = nullptr;
  if (Rigidbody2D* cb = h.connected_.get()) {
    BodyRecord* cr = ensureBody(*cb);
    if (!cr) return;
    other = cr->body;
    otherObject = &cb->gameObject();
  } else if (h.connected_.dangling()) {
    return;  // the connected body is gone: nothing left to hang from
  }
  if (other == ownRec->body) return;
  Vec2 anchorWorld = h.transform().transformPoint(h.anchor_).xy();
  Vec2 connectedWorld = anchorWorld;
  if (h.connectedAnchorSet_ && otherObject)
    connectedWorld = otherObject->transform().transformPoint(h.connectedAnchor_).xy();
  else if (h.connectedAnchorSet_)
    connectedWorld = h.connectedAnchor_;
  b2RevoluteJointDef def;
  def.bodyA = other;
  def.bodyB = ownRec->body;
  def.localAnchorA = other->GetLocalPoint(toB2(connectedWorld));
  def.localAnchorB = ownRec->body->GetLocalPoint(toB2(anchorWorld));
  def.referenceAngle = ownRec->body->GetAngle() - other->GetAngle();
  def.enableLimit = h.useLimits_;
  float lo = h.lowerAngle_ * kDegToRad, hi = h.upperAngle_ * kDegToRad;
  def.lowerAngle = std::min(lo, hi);
  def.upperAngle = std::max(lo, hi);
  def.collideConnected = false;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&r);
  r.joint = world_->CreateJoint(&def);
  ownRec->body->SetAwake(true);
}

// ---- The step ----

void PhysicsWorld::syncTransforms() {
  rebuild_.clear();
  reassign_.clear();
  for (ShapeRecord* s : active_) {
    ShapeKeys k = keysOf(*s, nullptr);
    if (k.chain != s->chainKey)
      reassign_.push_back(s);
    else if (k.pose != s->poseKey || !(k.scale == s->bodyScale))
      rebuild_.push_back(s);
    else if (k.layer != s->layer) {
      s->layer = k.layer;
      applyFilter(*s);
    }
  }
  for (ShapeRecord* s : reassign_) refreshShape(*s);
  for (ShapeRecord* s : rebuild_)
    if (s->body) buildFixtures(*s);
  for (size_t i = 0; i < bodies_.size(); ++i) syncPose(*bodies_[i]);
  if (jointsPending_) formJoints();
}

void PhysicsWorld::applyMoves(float dt) {
  for (BodyRecord* r : moving_) {
    b2Body* b = r->body;
    r->savedVelocity = fromB2(b->GetLinearVelocity());
    r->savedAngularVelocity = b->GetAngularVelocity();
    if (b->GetType() == b2_staticBody) continue;
    if (r->hasTargetRotation) {
      // The short way round.
      float now = b->GetAngle() * kRadToDeg;
      r->targetDegrees = now + std::remainder(r->targetDegrees - now, 360.0f);
    }
    if (r->hasTarget) b->SetLinearVelocity(toB2((r->target - fromB2(b->GetPosition())) * (1.0f / dt)));
    if (r->hasTargetRotation) b->SetAngularVelocity((r->targetDegrees * kDegToRad - b->GetAngle()) / dt);
    b->SetAwake(true);
  }
}

void PhysicsWorld::finishMoves() {
  for (BodyRecord* r : moving_) {
    b2Body* b = r->body;
    if (b->GetType() != b2_staticBody) {
      b->SetLinearVelocity(toB2(r->savedVelocity));
      b->SetAngularVelocity(r->savedAngularVelocity);
      // The solver caps a step's travel; a kinematic move still ends where it was asked to.
      if (b->GetType() == b2_kinematicBody) {
        b2Vec2 p = r->hasTarget ? toB2(r->target) : b->GetPosition();
        float a = r->hasTargetRotation ? r->targetDegrees * kDegToRad : b->GetAngle();
        if (b2DistanceSquared(p, b->GetPosition()) > 1e-10f || std::fabs(a - b->GetAngle()) > 1e-6f)
          b->SetTransform(p, a);
      }
    }
    r->hasTarget = r->hasTargetRotation = r->queuedMove = false;
  }
  moving_.clear();
}

void PhysicsWorld::writeBack() {
  childBodies_.clear();
  for (auto& rec : bodies_) {
    BodyRecord& r = *rec;
    if (!r.rigidbody || r.body->GetType() == b2_staticBody || !r.body->IsEnabled()) continue;
    if (r.object->parent()) {
      childBodies_.emplace_back(depthOf(*r.object), &r);
      continue;
    }
    if (r.body->IsAwake()) writePose(r);
  }
  // Parents first, so a child body keeps the world pose it was simulated at.
  std::stable_sort(childBodies_.begin(), childBodies_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [depth, r] : childBodies_) writePose(*r);
}

namespace {
// Solid contacts between two non-dynamic bodies are reported when a kinematic side asks for them.
bool fullKinematicContacts(const BodyRecord& kinematic, const ShapeRecord& other) {
  auto asks = [](const BodyRecord* r) { return r && r->rigidbody && r->rigidbody->useFullKinematicContacts(); };
  return asks(&kinematic) || asks(other.body);
}
}  // namespace

void PhysicsWorld::overlapPass() {
  contacts_.beginOverlapPass();
  for (auto& rec : bodies_) {
    b2Body* body = rec->body;
    if (body->GetType() != b2_kinematicBody || !body->IsEnabled()) continue;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      queryAabb(*world_, f->GetAABB(0), [&](b2Fixture* g) {
        b2Body* other = g->GetBody();
        if (other == body || other->GetType() == b2_dynamicBody) return true;  // Box2D reports those
        bool trigger = f->IsSensor() || g->IsSensor();
        if (!trigger && !fullKinematicContacts(*rec, *shapeOf(g))) return true;
        const b2Filter &fa = f->GetFilterData(), &fb = g->GetFilterData();
        if (!(fa.categoryBits & fb.maskBits) || !(fb.categoryBits & fa.maskBits)) return true;
        if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, body->GetTransform(), other->GetTransform()))
          contacts_.overlapFound(shapeOf(f)->id, shapeOf(g)->id, trigger);
        return true;
      });
    }
  }
  contacts_.endOverlapPass();
}

void PhysicsWorld::contactBegan(b2Contact* c) {
  ShapeRecord* a = shapeOf(c->GetFixtureA());
  ShapeRecord* b = shapeOf(c->GetFixtureB());
  if (!a || !b) return;
  bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
  Vec2 point{}, relative{};
  if (!trigger) {
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    int n = c->GetManifold()->pointCount;
    b2Vec2 p(0, 0);
    for (int i = 0; i < n; ++i) p += wm.points[i];
    if (n > 0) p *= 1.0f / static_cast<float>(n);
    point = fromB2(p);
    b2Body* ba = c->GetFixtureA()->GetBody();
    b2Body* bb = c->GetFixtureB()->GetBody();
    relative = fromB2(bb->GetLinearVelocityFromWorldPoint(p) - ba->GetLinearVelocityFromWorldPoint(p));
  }
  contacts_.touchBegan(a->id, b->id, trigger, point, relative);
}

void PhysicsWorld::contactEnded(b2Contact* c) {
  ShapeRecord* a = shapeOf(c->GetFixtureA());
  ShapeRecord* b = shapeOf(c->GetFixtureB());
  if (a && b) contacts_.touchEnded(a->id, b->id);
}

bool PhysicsWorld::describe(uint32_t id, ContactSide& side) {
  auto it = shapes_.find(id);
  if (it == shapes_.end()) return false;
  ShapeRecord& s = *it->second;
  if (!s.active || !s.body || !s.body->body->IsEnabled() || !colliderLive(*s.collider)) return false;
  side.collider = s.collider;
  side.colliderObject = &s.collider->gameObject();
  side.bodyObject = s.body->rigidbody ? &s.body->rigidbody->gameObject() : side.colliderObject;
  side.velocity = fromB2(s.body->body->GetLinearVelocity());
  side.position = side.colliderObject->transform().position().xy();
  return true;
}

void PhysicsWorld::step(float dt) {
  if (!(dt > 0)) return;
  syncTransforms();
  applyMoves(dt);
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  finishMoves();
  writeBack();
  overlapPass();
  contacts_.dispatch([this](uint32_t id, ContactSide& side) { return describe(id, side); });
}

// ---- Queries ----

std::vector<Collider2D*> PhysicsWorld::overlapPoint(Vec2 point, uint32_t layerMask) {
  syncTransforms();
  std::vector<Collider2D*> out;
  b2AABB box;
  box.lowerBound = toB2(point - Vec2{1e-4f, 1e-4f});
  box.upperBound = toB2(point + Vec2{1e-4f, 1e-4f});
  queryAabb(*world_, box, [&](b2Fixture* f) {
    ShapeRecord* s = shapeOf(f);
    if (!s || !inMask(s->layer, layerMask) || !f->TestPoint(toB2(point))) return true;
    if (std::find(out.begin(), out.end(), s->collider) == out.end()) out.push_back(s->collider);
    return true;
  });
  std::sort(out.begin(), out.end(),
            [](const Collider2D* a, const Collider2D* b) { return a->creationOrder() > b->creationOrder(); });
  return out;
}

std::vector<Collider2D*> PhysicsWorld::overlapCircle(Vec2 centre, float radius, uint32_t layerMask) {
  syncTransforms();
  std::vector<Collider2D*> out;
  if (!(radius > 0)) return out;
  b2CircleShape circle;
  circle.m_p = toB2(centre);
  circle.m_radius = radius;
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  box.lowerBound = toB2(centre - Vec2{radius, radius});
  box.upperBound = toB2(centre + Vec2{radius, radius});
  queryAabb(*world_, box, [&](b2Fixture* f) {
    ShapeRecord* s = shapeOf(f);
    if (!s || !inMask(s->layer, layerMask)) return true;
    if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) return true;
    if (std::find(out.begin(), out.end(), s->collider) == out.end()) out.push_back(s->collider);
    return true;
  });
  return out;
}

bool PhysicsWorld::containsPoint(const ShapeRecord& s, Vec2 point) {
  if (!s.body || !s.body->body->IsEnabled()) return false;
  for (b2Fixture* f : s.fixtures)
    if (f->TestPoint(toB2(point))) return true;
  return false;
}

}  // namespace eng
