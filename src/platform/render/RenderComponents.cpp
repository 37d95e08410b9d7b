// Field tables of the camera, the sprite renderer and the interface classes.
#include "platform/render/RenderComponents.h"

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Ui.h"

namespace eng {

void registerRenderComponents() {
  auto& r = Registry::instance();
  r.add<Camera>("Camera").field("orthographicSize", &Camera::orthographicSize).field("background", &Camera::background);
  r.add<SpriteRenderer>("SpriteRenderer")
      .field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .custom(
          "sortingLayer",
          [](SpriteRenderer& s, const Json& j, LoadContext& ctx) {
            std::string name;
            FieldCodec<std::string>::load(name, j, ctx);
            if (Engine::exists()) {
              auto layers = sortingLayers(Engine::current().content());
              if (sortingLayerIndex(layers, name) < 0) {
                std::string list;
                for (auto& l : layers) list += (list.empty() ? "" : ", ") + l;
                ctx.fail("unknown sorting layer \"" + name + "\" (the layers are " + list + ")");
              }
            }
            s.sortingLayer = name;
          },
          [](SpriteRenderer& d, const SpriteRenderer& s, const CloneMap&) { d.sortingLayer = s.sortingLayer; })
      .field("orderInLayer", &SpriteRenderer::orderInLayer)
      .field("size", &SpriteRenderer::size)
      .field("flipX", &SpriteRenderer::flipX);
  registerUiComponents();
}

}  // namespace eng
