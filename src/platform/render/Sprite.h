// Sprites: named images of the content's art, and the renderer that draws one on an object.
#pragma once
#include <string>

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"

namespace eng {

// A named sprite of the art atlases; an empty name is no sprite.
struct Sprite {
  std::string name;
  bool operator==(const Sprite&) const = default;
  explicit operator bool() const { return !name.empty(); }
};

class SpriteRenderer : public Component {
 public:
  Sprite sprite;
  Color color{1, 1, 1, 1};
  std::string sortingLayer = "Default";
  int orderInLayer = 0;
  // Size of the drawn sprite in world units at scale 1 (content may override the art's own size).
  Vec2 size{1, 1};
  bool flipX = false;
};

}  // namespace eng
