// Pair bookkeeping and the contact rule: who is called, and which object each side is told about.
#include "platform/physics/ContactTracker.h"

#include <bit>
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

ContactTracker::Pair* ContactTracker::PairTable::find(uint64_t key) {
  if (slots_.empty()) return nullptr;
  const size_t mask = slots_.size() - 1;
  for (size_t i = home(key);; i = (i + 1) & mask) {
    if (slots_[i].key == key) return &slots_[i].pair;
    if (slots_[i].key == 0) return nullptr;
  }
}

ContactTracker::Pair& ContactTracker::PairTable::findOrAdd(uint64_t key) {
  // At most half full, so a probe always ends at a free slot soon.
  if (2 * (count_ + 1) > slots_.size()) grow();
  const size_t mask = slots_.size() - 1;
  size_t i = home(key);
  for (; slots_[i].key != 0; i = (i + 1) & mask)
    if (slots_[i].key == key) return slots_[i].pair;
  slots_[i].key = key;
  ++count_;
  return slots_[i].pair;
}

void ContactTracker::PairTable::erase(uint64_t key) {
  if (slots_.empty()) return;
  const size_t mask = slots_.size() - 1;
  size_t hole = home(key);
  for (; slots_[hole].key != key; hole = (hole + 1) & mask)
    if (slots_[hole].key == 0) return;
  // Later pairs of the same run move back into the hole when it lies on their way from their home.
  for (size_t i = (hole + 1) & mask; slots_[i].key != 0; i = (i + 1) & mask) {
    const size_t h = home(slots_[i].key);
    const bool holeOnTheWay = hole <= i ? h <= hole || h > i : h <= hole && h > i;
    if (holeOnTheWay) {
      slots_[hole] = slots_[i];
      hole = i;
    }
  }
  slots_[hole] = Slot{};
  --count_;
}

template <class Pred>
void ContactTracker::PairTable::eraseIf(Pred pred) {
  std::vector<uint64_t> gone;
  for (const Slot& s : slots_)
    if (s.key != 0 && pred(s.pair)) gone.push_back(s.key);
  for (uint64_t k : gone) erase(k);
}

void ContactTracker::PairTable::clear() {
  for (Slot& s : slots_) s = Slot{};
  count_ = 0;
}

void ContactTracker::PairTable::grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  const size_t size = old.empty() ? 64 : 2 * old.size();
  slots_.resize(size);
  shift_ = 64 - std::countr_zero(size);
  count_ = 0;
  for (const Slot& s : old)
    if (s.key != 0) findOrAdd(s.key) = s.pair;
}

ContactTracker::Pair& ContactTracker::pair(uint32_t a, uint32_t b) {
  Pair& p = pairs_.findOrAdd(key(a, b));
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
  Pair* p = pairs_.find(key(a, b));
  if (!p || p->contacts == 0) return;
  --p->contacts;
  queue(*p);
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
    Pair* p = pairs_.find(k);
    if (!p || p->overlapPass == pass_ || !p->overlapping) continue;
    p->overlapping = false;
    queue(*p);
  }
  overlapsBefore_.swap(overlapsNow_);
  overlapsNow_.clear();
}

void ContactTracker::forget(uint32_t id) {
  pairs_.eraseIf([id](const Pair& p) { return p.a == id || p.b == id; });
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
    Pair* found = pairs_.find(k);
    if (!found) continue;
    // The callbacks below may take pairs out, moving others: `p` is not used past them.
    Pair& p = *found;
    p.queued = false;
    bool touching = p.contacts > 0 || p.overlapping;
    if (touching == p.reported) {
      if (!touching) pairs_.erase(k);
      continue;
    }
    p.reported = touching;
    Event e{p.a, p.b, touching, p.trigger, p.point, p.relativeVelocity};
    if (!touching) pairs_.erase(k);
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
