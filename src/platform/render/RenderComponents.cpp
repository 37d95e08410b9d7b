// Field tables of the camera, the sprite renderer and the interface classes.
#include "platform/render/RenderComponents.h"

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Ui.h"

namespace eng {

// Ties JSON keys of the drawing classes to their members. Plain fields are registered by member
// pointer, while the sorting layer and the side count get a loader that checks the value and a
// copier that carries it to a clone. Both renderers share one layer loader, a template over the
// renderer type.
template <>
struct FieldCodec<ShapeRenderer::Shape> {
  static void load(ShapeRenderer::Shape& out, const Json& j, LoadContext& ctx) {
    // A value that is not text becomes an empty string, matches neither name and so ends in the
    // failing branch, which reports its JSON type.
    std::string s = j.is_string() ? j.get<std::string>() : std::string();
    if (s == "box")
      out = ShapeRenderer::Shape::Box;
    else if (s == "circle")
      out = ShapeRenderer::Shape::Circle;
    else
      ctx.fail("expected \"box\" or \"circle\", found " + (j.is_string() ? "\"" + s + "\"" : jsonTypeName(j)));
  }
  static void copy(ShapeRenderer::Shape& d, const ShapeRenderer::Shape& s, const CloneMap&) { d = s; }
};

namespace {
// A sorting layer name from content, refused when the settings do not list it.
template <class R>
void loadSortingLayer(R& r, const Json& j, LoadContext& ctx) {
  std::string name;
  FieldCodec<std::string>::load(name, j, ctx);
  // The layer list comes from the current engine's content, so without an engine the name is
  // stored unchecked.
  if (Engine::exists()) {
    auto layers = sortingLayers(Engine::current().content());
    if (sortingLayerIndex(layers, name) < 0) {
      std::string list;
      // The separator is left out while the list is still empty, giving "Background, Default" with
      // no leading comma.
      for (auto& l : layers) list += (list.empty() ? "" : ", ") + l;
      ctx.fail("unknown sorting layer \"" + name + "\" (the layers are " + list + ")");
    }
  }
  r.sortingLayer = name;
}
}  // namespace

void registerRenderComponents() {
  auto& r = Registry::instance();
  r.add<Camera>("Camera").field("orthographicSize", &Camera::orthographicSize).field("background", &Camera::background);
  r.add<SpriteRenderer>("SpriteRenderer")
      .field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .custom("sortingLayer", loadSortingLayer<SpriteRenderer>,
              [](SpriteRenderer& d, const SpriteRenderer& s, const CloneMap&) { d.sortingLayer = s.sortingLayer; })
      .field("orderInLayer", &SpriteRenderer::orderInLayer)
      .field("size", &SpriteRenderer::size)
      .field("flipX", &SpriteRenderer::flipX);
  r.add<ShapeRenderer>("ShapeRenderer")
      .field("shape", &ShapeRenderer::shape)
      .field("size", &ShapeRenderer::size)
      .custom(
          "segments",
          [](ShapeRenderer& s, const Json& j, LoadContext& ctx) {
            FieldCodec<int>::load(s.segments, j, ctx);
            // Both ends are allowed: 3 and 256 pass, 2 and 257 fail. The value is already in the
            // field when this test runs.
            if (s.segments < 3 || s.segments > 256) ctx.fail("a circle has 3 to 256 sides");
          },
          [](ShapeRenderer& d, const ShapeRenderer& s, const CloneMap&) { d.segments = s.segments; })
      .field("color", &ShapeRenderer::color)
      .custom("sortingLayer", loadSortingLayer<ShapeRenderer>,
              [](ShapeRenderer& d, const ShapeRenderer& s, const CloneMap&) { d.sortingLayer = s.sortingLayer; })
      .field("orderInLayer", &ShapeRenderer::orderInLayer);
  registerUiComponents();
}

}  // namespace eng
