// What the autoplay player sees in one frame: the things drawn inside the main camera's view, as a
// person would see them — where they are, how big, which way they turn, and what kind of thing
// each looks like. Nothing of any behaviour's inner state.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"

namespace game {

// A round piece of a thing's outline: its centre in the thing's own unrotated frame (world units,
// scale applied) and its radius.
struct SeenDisc {
  eng::Vec2 at{};
  float radius = 0;
};

struct SeenThing {
  std::uint64_t id = 0;  // the object's serial: the same in every glimpse, never another's
  bool threat = false;   // looks like it hurts the cookie
  bool gem = false;
  bool tappable = false;  // a tap-to-burst box
  bool turret = false;    // fires what the shield cannot stop; a touch silences it
  eng::Vec2 position{};
  float rotation = 0;               // degrees
  std::span<const SeenDisc> shape;  // in its glimpse's `discs`
  bool round = false;               // a circle about its position: its turning does not show
  // Motion that shows directly, for a thing that moves as a free body; others are judged from
  // successive glimpses.
  bool ownMotion = false;
  eng::Vec2 velocity{};
  float spin = 0;  // degrees per second

  eng::Vec2 discAt(const SeenDisc& d, eng::Vec2 pos, float degrees) const;
  // Radius of the circle round `position` that holds the whole outline.
  float reach() const;
};

// A place the shield had better keep out of: touching what sits there sets off something that
// goes for the cookie (a chaser, a swinging clock hand, a rain cloud), or the shield over a jet
// throws its balls back down. A player learns these places from the look of the things.
struct SeenZone {
  eng::Vec2 lo{}, hi{};  // world box
};

struct Glimpse {
  double time = 0;   // real seconds
  double clock = 0;  // game seconds (scaled): what motion is measured in
  eng::Vec2 camera{};
  float halfWidth = 0, halfHeight = 0;
  int screenWidth = 1, screenHeight = 1;
  bool cookieSeen = false;
  eng::Vec2 cookie{};
  float cookieRadius = 0.45f;
  bool shieldSeen = false;
  eng::Vec2 shield{};
  eng::Vec2 shieldHalf{0.8f, 0.17f};
  int level = 0;  // the in-run level label
  std::vector<SeenThing> things;
  std::vector<SeenDisc> discs;  // the things' outlines, one after another
  std::vector<SeenZone> zones;

  Glimpse() = default;
  // The things' shapes point into `discs`: a glimpse moves, but is not copied.
  Glimpse(const Glimpse&) = delete;
  Glimpse& operator=(const Glimpse&) = delete;
  Glimpse(Glimpse&&) = default;
  Glimpse& operator=(Glimpse&&) = default;

  // As a new glimpse, keeping the storage of its lists.
  void clear();
  // The thing with `id`, looked for first at index `near` (where it was in the glimpse before).
  const SeenThing* find(std::uint64_t id, size_t near = 0) const;
  float pixelsPerUnit() const { return screenWidth / (2 * halfWidth); }
  eng::Vec2 toScreen(eng::Vec2 world) const;
  eng::Vec2 toWorld(eng::Vec2 screen) const;
};

// Glimpses in the order they were had, oldest first, in a ring whose slots are used again: a frame's
// glimpse costs no allocation once the ring has grown to the player's memory.
class Glimpses {
 public:
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const Glimpse& operator[](size_t i) const { return slots_[slot(i)]; }
  const Glimpse& front() const { return (*this)[0]; }
  const Glimpse& back() const { return (*this)[size_ - 1]; }
  // The slot after the newest glimpse, holding whatever it held before.
  Glimpse& push();
  void push_back(Glimpse g) { push() = std::move(g); }
  void pop_front();
  void clear() { head_ = size_ = 0; }

 private:
  size_t slot(size_t i) const {
    const size_t at = head_ + i;
    return at < slots_.size() ? at : at - slots_.size();
  }
  std::vector<Glimpse> slots_;
  size_t head_ = 0, size_ = 0;
};

// The player's eyes on the current scene. The scene's tree is indexed once, in hierarchy order, and
// the index kept while the tree keeps its shape (most frames): a look then runs down a flat list
// instead of reaching every component of every object.
class Eyes {
 public:
  // `level`: the in-run level label's number, as the player reads it.
  void look(Glimpse& into, double now, int level);
  Glimpse look(double now, int level) {
    Glimpse g;
    look(g, now, level);
    return g;
  }

  // A collider of an object, with the shape it is (one of these at most), found when indexed.
  struct Piece {
    eng::Collider2D* collider;
    eng::CircleCollider2D* circle;
    eng::BoxCollider2D* box;
    eng::PolygonCollider2D* polygon;
  };

  // One object of the tree, with what its components say about it (fixed while the tree keeps its
  // shape: components arrive only with a change of shape, and leave only with their object).
  struct Entry {
    eng::GameObject* object;
    std::uint32_t end;  // one past the last of its descendants
    unsigned kinds;
    std::uint32_t firstCollider, colliderCount;  // its colliders in `colliders_`, in component order
    eng::Rigidbody2D* body;                      // its first body, if any
  };

 private:
  void reindex();

  std::vector<Entry> index_;
  std::vector<Piece> colliders_;
  std::vector<std::uint32_t> firstDiscs_;  // of each thing seen, in the glimpse's discs
  unsigned long sceneSerial_ = 0, structure_ = 0;
  bool indexed_ = false;
};

}  // namespace game
