// A content field holding a list of sprites by name: ["cookie-a", "cookie-b"].
#pragma once
#include <string>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/scene/Registry.h"

namespace game {

inline void loadSpriteList(std::vector<eng::Sprite>& out, const eng::Json& j, eng::LoadContext& ctx) {
  if (!j.is_array()) ctx.fail("expected an array of sprite names, found " + eng::jsonTypeName(j));
  out.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    eng::PathScope at(ctx, std::to_string(i));
    if (!j[i].is_string()) ctx.fail("expected a sprite name, found " + eng::jsonTypeName(j[i]));
    out.push_back(eng::Sprite{j[i].get<std::string>()});
  }
}

}  // namespace game
