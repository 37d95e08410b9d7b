// The explosion push: one physics step after it is placed, every body around it is thrown outwards.
#include "platform/fx/Fragments.h"
#include "platform/physics/Physics.h"

namespace eng {

void ExplosionPush::doExplosion(Vec3 position) {
  transform().setPosition(position);
  armed_ = true;
  stepsToWait_ = 1;
}

void ExplosionPush::FixedUpdate() {
  if (!armed_) return;
  if (stepsToWait_ > 0) {
    --stepsToWait_;
    return;
  }
  armed_ = false;
  push();
}

void ExplosionPush::push() {
  Vec2 centre = transform().position().xy();
  std::vector<Rigidbody2D*> pushed;
  for (Collider2D* c : physics::overlapCircleAll(centre, radius)) {
    Rigidbody2D* body = c->attachedRigidbody();
    if (!body || c->gameObject().name() == "hero" || body->gameObject().name() == "hero") continue;
    if (std::find(pushed.begin(), pushed.end(), body) != pushed.end()) continue;
    pushed.push_back(body);
    Vec2 away = body->position() - centre;
    float falloff = 1 - away.length() / radius;
    if (falloff <= 0) continue;  // at or beyond the edge
    Vec2 dir = away.length() > 1e-5f ? away.normalized() : Vec2{0, 1};
    Vec2 impulse = dir * (force * falloff);
    if (upliftModifier != 0) impulse += Vec2{0, 1} * (force * upliftModifier * falloff);
    body->addForce(impulse, ForceMode::Impulse);
  }
}

}  // namespace eng
