// Sprite names checked against the baked art, and the sprite renderer's drawn size.
#include "platform/render/Sprite.h"

#include "platform/render/SpriteCatalog.h"
#include "platform/scene/FieldCodec.h"

namespace eng {

// Resolves sprite names through the current engine's catalog on each call; a Sprite itself holds
// only the name.
bool Sprite::exists() const { return SpriteCatalog::current().find(name) != nullptr; }

Vec2 Sprite::naturalSize() const {
  const SpriteFrame* f = SpriteCatalog::current().find(name);
  return f ? f->size : Vec2{};
}

void FieldCodec<Sprite>::load(Sprite& out, const Json& j, LoadContext& ctx) {
  // Cleared first, so null or an empty text leaves no sprite.
  out = Sprite{};
  if (j.is_null()) return;
  if (!j.is_string()) ctx.fail("expected a sprite name, found " + jsonTypeName(j));
  std::string name = j.get<std::string>();
  if (name.empty()) return;
  const SpriteCatalog& catalog = SpriteCatalog::current();
  const SpriteFrame* frame = catalog.find(name);
  if (!frame) {
    // An unread index makes every name unknown, so its own problem is reported instead of a
    // missing file.
    std::string why = catalog.problem().empty() ? "there is no content/art/" + name + ".svg" : catalog.problem();
    ctx.fail("unknown sprite \"" + name + "\" (" + why + ")");
  }
  catalog.wantPageOf(*frame);
  out.name = std::move(name);
}

Vec2 SpriteRenderer::drawnSize() const {
  // Each axis is filled in separately: size {2, 0} with art of {1.5, 0.5} draws at {2, 0.5}.
  if (size.x != 0 && size.y != 0) return size;
  Vec2 n = sprite.naturalSize();
  return {size.x != 0 ? size.x : n.x, size.y != 0 ? size.y : n.y};
}

}  // namespace eng
