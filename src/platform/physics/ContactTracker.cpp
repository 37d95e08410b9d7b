// Pair bookkeeping and the contact rule: who is called, and which object each side is told about.
#include "platform/physics/ContactTracker.h"

#include <exception>
#include <string>

#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace eng {

uint64_t ContactTracker::key(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}

ContactTracker::Pair& ContactTracker::pair(uint32_t a, uint32_t b) {
  Pair& p = pairs_[key(a, b)];
  if (p.a == 0 && p.b == 0) {
    p.a = std::min(a, b);
    p.b = std::max(a, b);
  }
  return p;
}

void ContactTracker::queue(Pair& p) {
  if (p.queued) return;
  p.queued = true;
  queue_.push_back(key(p.a, p.b));
}

void ContactTracker::touchBegan(uint32_t a, uint32_t b, bool trigger, Vec2 point, Vec2 relativeVelocity) {
  Pair& p = pair(a, b);
  if (p.contacts == 0 && !p.overlapping && !p.reported) {
    p.trigger = trigger;
    p.point = point;
    p.relativeVelocity = a < b ? relativeVelocity : -relativeVelocity;
  }
  ++p.contacts;
  queue(p);
}

void ContactTracker::touchEnded(uint32_t a, uint32_t b) {
  auto it = pairs_.find(key(a, b));
  if (it == pairs_.end() || it->second.contacts == 0) return;
  --it->second.contacts;
  queue(it->second);
}

void ContactTracker::beginOverlapPass() { ++pass_; }

void ContactTracker::overlapFound(uint32_t a, uint32_t b, bool trigger) {
  Pair& p = pair(a, b);
  if (p.overlapPass == pass_) return;
  p.overlapPass = pass_;
  overlapsNow_.push_back(key(a, b));
  if (p.overlapping) return;
  p.overlapping = true;
  if (p.contacts == 0 && !p.reported) {
    p.trigger = trigger;
    p.point = {};
    p.relativeVelocity = {};
  }
  queue(p);
}

void ContactTracker::endOverlapPass() {
  for (uint64_t k : overlapsBefore_) {
    auto it = pairs_.find(k);
    if (it == pairs_.end() || it->second.overlapPass == pass_ || !it->second.overlapping) continue;
    it->second.overlapping = false;
    queue(it->second);
  }
  overlapsBefore_.swap(overlapsNow_);
  overlapsNow_.clear();
}

void ContactTracker::forget(uint32_t id) {
  std::erase_if(pairs_, [id](const auto& kv) { return kv.second.a == id || kv.second.b == id; });
}

void ContactTracker::clear() {
  pairs_.clear();
  queue_.clear();
  overlapsNow_.clear();
  overlapsBefore_.clear();
}

void ContactTracker::dispatch(const Describe& describe) {
  // Changes made by the callbacks themselves wait for the next step.
  std::vector<uint64_t> changed;
  changed.swap(queue_);
  for (uint64_t k : changed) {
    auto it = pairs_.find(k);
    if (it == pairs_.end()) continue;
    Pair& p = it->second;
    p.queued = false;
    bool touching = p.contacts > 0 || p.overlapping;
    if (touching == p.reported) {
      if (!touching) pairs_.erase(it);
      continue;
    }
    p.reported = touching;
    Event e{p.a, p.b, touching, p.trigger, p.point, p.relativeVelocity};
    if (!touching) pairs_.erase(it);
    if (!e.trigger && !e.begin) continue;  // collisions report only their beginning
    deliver(e, describe);
  }
}

namespace {

// Calls `call` on every live behaviour of `receiver` while both sides stay in the world.
template <class Call>
void callBehaviours(GameObject* receiver, uint32_t self, uint32_t other, const ContactTracker::Describe& describe,
                    Call&& call) {
  ContactSide check;
  for (size_t i = 0; i < receiver->components().size(); ++i) {
    auto* b = fastCast<Behaviour>(receiver->components()[i].get());
    if (!b || !Scene::callable(*b)) continue;
    // An object destroyed or hidden by an earlier callback takes no further part in this step.
    if (!describe(self, check) || !describe(other, check)) return;
    try {
      call(*b);
    } catch (const std::exception& ex) {
      log::error("contact callback of " + b->className() + " on " + receiver->name() + " failed: " + ex.what());
    }
  }
}

bool hasBehaviour(const GameObject* o) {
  if (!o) return false;
  for (const auto& c : o->components())
    if (fastCast<Behaviour>(c.get())) return true;
  return false;
}

}  // namespace

void ContactTracker::deliver(const Event& e, const Describe& describe) {
  for (int side = 0; side < 2; ++side) {
    uint32_t self = side == 0 ? e.a : e.b, other = side == 0 ? e.b : e.a;
    ContactSide me, them;
    if (!describe(self, me)) return;
    GameObject* receivers[2] = {me.colliderObject, me.bodyObject != me.colliderObject ? me.bodyObject : nullptr};
    // A side with nobody to call needs no account of the other (the next side checks it in turn).
    if (!hasBehaviour(receivers[0]) && !hasBehaviour(receivers[1])) continue;
    if (!describe(other, them)) return;
    Contact2D c;
    c.otherCollider = them.collider;
    if (e.trigger) {
      // A trigger tells each side the object carrying the other collider.
      c.other = them.colliderObject;
      c.point = them.position;
      c.relativeVelocity = them.velocity - me.velocity;
    } else {
      // A collision tells the object carrying the other body (the collider's own when it has none).
      c.other = them.bodyObject;
      c.point = e.point;
      c.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
    }
    for (GameObject* r : receivers) {
      if (!r) continue;
      callBehaviours(r, self, other, describe, [&](Behaviour& b) {
        if (!e.trigger)
          b.OnCollisionEnter2D(c);
        else if (e.begin)
          b.OnTriggerEnter2D(c);
        else
          b.OnTriggerExit2D(c);
      });
    }
  }
}

}  // namespace eng
