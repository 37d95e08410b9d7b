// What the autoplay player sees in one frame: the things drawn inside the main camera's view, as a
// person would see them — where they are, how big, which way they turn, and what kind of thing
// each looks like. Nothing of any behaviour's inner state.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

namespace game {

// A round piece of a thing's outline: its centre in the thing's own unrotated frame (world units,
// scale applied) and its radius.
struct SeenDisc {
  eng::Vec2 at{};
  float radius = 0;
};

struct SeenThing {
  const void* id = nullptr;             // the same object in every glimpse while it lives
  std::shared_ptr<eng::LifeToken> pin;  // keeps the id from being reused while it is remembered
  bool threat = false;                  // looks like it hurts the cookie
  bool gem = false;
  bool tappable = false;  // a tap-to-burst box
  bool turret = false;    // fires what the shield cannot stop; a touch silences it
  eng::Vec2 position{};
  float rotation = 0;  // degrees
  std::vector<SeenDisc> shape;
  bool round = false;  // a circle about its position: its turning does not show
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
  std::vector<SeenZone> zones;
  std::unordered_map<const void*, size_t> byId;

  const SeenThing* find(const void* id) const;
  float pixelsPerUnit() const { return screenWidth / (2 * halfWidth); }
  eng::Vec2 toScreen(eng::Vec2 world) const;
  eng::Vec2 toWorld(eng::Vec2 screen) const;
};

// The player's eyes on the current scene. The scene's tree is indexed once, in hierarchy order, and
// the index kept while the tree keeps its shape (most frames): a look then runs down a flat list
// instead of reaching every component of every object.
class Eyes {
 public:
  // `level`: the in-run level label's number, as the player reads it.
  Glimpse look(double now, int level);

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
  std::vector<eng::Collider2D*> colliders_;
  unsigned long sceneSerial_ = 0, structure_ = 0;
  bool indexed_ = false;
};

}  // namespace game
