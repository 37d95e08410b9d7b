// Shooting: a wave's shot settings, kept as content ({"shotChance", "shotTimeMin", "shotTimeMax"}).
#pragma once
#include "platform/scene/FieldCodec.h"

namespace game {

// Holds three numbers and gives the field loader a way to read them from a JSON object and copy
// them, so a Shooting can be registered like any other field.
struct Shooting {
  int shotChance = 0;
  float shotTimeMin = 0;
  float shotTimeMax = 0;
  bool operator==(const Shooting&) const = default;
};

}  // namespace game

template <>
struct eng::FieldCodec<game::Shooting> {
  static void load(game::Shooting& out, const Json& j, LoadContext& ctx) {
    if (!j.is_object())
      ctx.fail("expected {\"shotChance\", \"shotTimeMin\", \"shotTimeMax\"}, found " + jsonTypeName(j));
    // Keys that are absent leave their members untouched: {"shotChance": 5} changes only the
    // first.
    for (auto& [key, value] : j.items()) {
      PathScope at(ctx, key);
      if (key == "shotChance")
        FieldCodec<int>::load(out.shotChance, value, ctx);
      else if (key == "shotTimeMin")
        FieldCodec<float>::load(out.shotTimeMin, value, ctx);
      else if (key == "shotTimeMax")
        FieldCodec<float>::load(out.shotTimeMax, value, ctx);
      else
        ctx.fail("unknown shooting setting \"" + key + "\"");
    }
  }
  // Plain assignment is enough, as there are no object references to remap through the CloneMap.
  static void copy(game::Shooting& d, const game::Shooting& s, const CloneMap&) { d = s; }
};
