// Sprites: named images of the content's art, and the renderer that draws one on an object.
#pragma once
#include <string>

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"
#include "platform/scene/LoadContext.h"

namespace eng {

// A named sprite of the art atlases; an empty name is no sprite. The name is the art file's path
// under content/art without ".svg": "cookie", "ui/icon-play".
struct Sprite {
  std::string name;
  bool operator==(const Sprite&) const = default;
  explicit operator bool() const { return !name.empty(); }
  // Whether the baked art has a sprite of this name.
  bool exists() const;
  // The art's own size in world units (100 SVG pixels to a unit); zero when there is no such sprite.
  Vec2 naturalSize() const;
};

// Content names a sprite by its text name; a name the art does not have is a content error.
template <>
struct FieldCodec<Sprite> {
  static void load(Sprite& out, const Json& j, LoadContext& ctx);
  static void copy(Sprite& d, const Sprite& s, const CloneMap&) { d = s; }
};

// Draws a sprite centred on its object, turned and scaled with it. Draw order: sorting layer (the
// "sortingLayers" setting, first drawn first), then order in layer, then hierarchy order.
class SpriteRenderer : public Component {
 public:
  Sprite sprite;
  Color color{1, 1, 1, 1};
  std::string sortingLayer = "Default";
  int orderInLayer = 0;
  // Size of the drawn sprite in world units at scale 1; a zero component takes the art's own size.
  Vec2 size{1, 1};
  bool flipX = false;

  // The size drawn at scale 1, after the art's own size filled in zero components.
  Vec2 drawnSize() const;
  bool visible() const { return isLive(); }
};

// A filled shape centred on its object, drawn without art: a box of `size`, or a circle of `segments`
// sides and diameter size.x. Sorted with the sprites (layer, order, hierarchy).
class ShapeRenderer : public Component {
 public:
  enum class Shape { Box, Circle };
  Shape shape = Shape::Box;
  Vec2 size{1, 1};
  int segments = 16;
  Color color{1, 1, 1, 1};
  std::string sortingLayer = "Default";
  int orderInLayer = 0;

  bool visible() const { return isLive(); }
};

}  // namespace eng
