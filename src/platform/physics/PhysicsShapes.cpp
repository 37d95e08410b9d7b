// The physics world's shapes: each collider's fixtures on the body that carries it, rebuilt when its geometry, pose or
// layer changes.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/log/Log.h"
#include "platform/physics/ColliderGeometry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldParts.h"
#include "platform/scene/GameObject.h"

namespace eng {
using namespace physics_parts;

// Builds and maintains the Box2D fixtures of the attached colliders. attach files a ShapeRecord
// under a new id; refreshShape then decides whether the collider is live and which body carries
// it, and has buildFixtures make the fixtures. unassign takes a shape off its body again, along
// with its fixtures and its place in active_. keysOf condenses the parent chain, pose, scale and
// layer into values that syncTransforms compares with the stored ones to find shapes that need
// work.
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
  // Needed even after unassign, which is skipped for a collider that has no body at this point.
  contacts_.forget(s->id);
  c.record_ = nullptr;
  c.world_ = nullptr;
  shapes_.erase(s->id);
}

// Removal takes constant time by moving the last entry into the gap: with four entries, removing
// index 1 puts entry 3 there and changes its activeIndex to 1. The order of active_ is therefore
// not stable, and code looping over it must not change liveness on the way.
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
      // A Rigidbody2D that cannot have a body now keeps its colliders out of the world; they do
      // not fall back to a body of their own.
      if (!target) live = false;
    }
  }
  if (!live) {
    if (s.body) unassign(s, true);
    return;
  }
  bool implicitNow = s.body && !s.body->rigidbody;
  bool wantImplicit = target == nullptr;
  // Passing false keeps the contact records under this shape's id while it changes bodies. An
  // implicit body that is still wanted is reused.
  if (s.body && (implicitNow != wantImplicit || (!wantImplicit && s.body != target))) unassign(s, false);
  if (!s.body) {
    s.body = wantImplicit ? createImplicitBody(s) : target;
    s.body->shapes.push_back(&s);
  }
  setActive(s, true);
  buildFixtures(s);
}

void PhysicsWorld::unassign(ShapeRecord& s, bool leavingWorld) {
  // This must come before s.body is cleared, because destroyFixtures reaches the Box2D body
  // through it.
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

// Walks from the collider up to the root. Objects below the body feed the pose key and the matrix;
// from the body upwards only the scale is multiplied in, so a body scaled 2 under a parent scaled
// 3 gives 6. Moving or turning the body's own object thus changes neither pose key nor scale and
// causes no rebuild.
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
    chain = mix(chain, o->serial());
    // Cleared before the test below, so the body's own object already counts as above: its
    // position must not be baked into the shapes.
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
  // Category and mask are the same bits, so two shapes can meet only if the categories of their
  // layers share a bit.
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
  // CreateFixture makes Box2D recompute the mass from density, so the configured mass is put back
  // after the last piece.
  applyMass(*s.body);
  if (s.body->body->GetType() != b2_staticBody)
    s.body->body->SetAwake(true);
  else
    wakeAround(*s.body);
}

// A fixed body that appears or jumps next to sleeping bodies wakes them, or Box2D would not look at
// the new contacts until something else moves.
void PhysicsWorld::wakeAround(BodyRecord& r) {
  // The test uses bounding boxes alone, so a sleeping body that is close without touching is woken
  // as well.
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

// SetFilterData also has Box2D filter existing contacts again, so a change of layer needs no new
// fixtures.
void PhysicsWorld::applyFilter(ShapeRecord& s) {
  b2Filter filter;
  filter.categoryBits = categoryOf(s.layer);
  filter.maskBits = categoryOf(s.layer);
  for (b2Fixture* f : s.fixtures) f->SetFilterData(filter);
}

// Drops the pointer to a fixture that is already going away, so destroyFixtures does not destroy
// it again.
void PhysicsWorld::fixtureGone(b2Fixture* f) {
  if (ShapeRecord* s = shapeOf(f)) std::erase(s->fixtures, f);
}

}  // namespace eng
