// Contact pairs between colliders, from Box2D's touching contacts and the kinematic overlap pass,
// turned into enter, exit and collision callbacks on behaviours after each step.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math/Vec.h"

namespace eng {

class GameObject;
class Collider2D;

// One side of a pair as the world sees it at delivery time.
struct ContactSide {
  Collider2D* collider = nullptr;
  GameObject* colliderObject = nullptr;
  GameObject* bodyObject = nullptr;  // the object carrying the body; the collider's own without one
  Vec2 velocity{};
  Vec2 position{};
};

class ContactTracker {
 public:
  // Fills `side` for a live shape; false once the shape has left the world.
  using Describe = std::function<bool(uint32_t id, ContactSide& side)>;

  // Box2D fixtures of the two shapes began or stopped touching. `relativeVelocity` is b's seen from a.
  void touchBegan(uint32_t a, uint32_t b, bool trigger, Vec2 point, Vec2 relativeVelocity);
  void touchEnded(uint32_t a, uint32_t b);

  // The overlap pass for pairs Box2D leaves out (no dynamic side): every overlap found in a pass.
  void beginOverlapPass();
  void overlapFound(uint32_t a, uint32_t b, bool trigger = true);
  void endOverlapPass();

  // A shape left the world: its pairs end without callbacks.
  void forget(uint32_t id);
  void clear();

  // Calls the behaviours of every pair whose touching state changed since the last dispatch.
  void dispatch(const Describe& describe);

  size_t pairCount() const { return pairs_.size(); }

 private:
  struct Pair {
    uint32_t a = 0, b = 0;  // a < b
    int contacts = 0;       // Box2D fixture contacts touching
    bool overlapping = false;
    unsigned overlapPass = 0;
    bool reported = false;  // the state the behaviours were last told
    bool trigger = false;
    bool queued = false;
    Vec2 point{};
    Vec2 relativeVelocity{};  // b's seen from a
  };
  struct Event {
    uint32_t a, b;
    bool begin, trigger;
    Vec2 point, relativeVelocity;
  };
  // The pairs by key, in one array (open addressing with linear probing): pairs come and go with
  // every touch, and a map of nodes allocated and freed one for each. Key 0 marks a free slot (shape
  // ids start at 1). Adding may move every pair, taking one out may move some.
  class PairTable {
   public:
    Pair* find(uint64_t key);
    Pair& findOrAdd(uint64_t key);
    void erase(uint64_t key);
    template <class Pred>
    void eraseIf(Pred pred);
    size_t size() const { return count_; }
    void clear();

   private:
    struct Slot {
      uint64_t key = 0;
      Pair pair;
    };
    size_t home(uint64_t key) const { return static_cast<size_t>((key * 0x9e3779b97f4a7c15ull) >> shift_); }
    void grow();
    std::vector<Slot> slots_;
    size_t count_ = 0;
    int shift_ = 64;
  };

  static uint64_t key(uint32_t a, uint32_t b);
  Pair& pair(uint32_t a, uint32_t b);
  void queue(Pair& p);
  void deliver(const Event& e, const Describe& describe);

  PairTable pairs_;
  std::vector<uint64_t> queue_;
  std::vector<uint64_t> overlapsNow_, overlapsBefore_;
  unsigned pass_ = 0;
};

}  // namespace eng
