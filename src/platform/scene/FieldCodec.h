// Field codecs: how the field types of behaviours read from JSON and copy into a template copy.
#pragma once
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/OpCall.h"

namespace eng {

std::string jsonTypeName(const Json& j);

// Content numbers are checked where they are read. Every number of content is a position, size,
// offset, speed, force, angle, time or count of the game's own scale, so one bound serves for all
// (scales have a tighter one); anything past it is a mistake that would only break physics later.
inline constexpr double kMaxContentNumber = 1e5;
inline constexpr double kMaxContentScale = 1e3;
// A finite number of at most kMaxContentNumber in size.
double loadNumber(const Json& j, LoadContext& ctx);
// An integer from `lo` to `hi`.
long long loadInteger(const Json& j, long long lo, long long hi, LoadContext& ctx);
// Fails unless |v| <= limit (for values read as numbers and then bounded further).
void checkMagnitude(double v, double limit, LoadContext& ctx);

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V>>> {
  static void load(V& out, const Json& j, LoadContext& ctx) {
    if constexpr (std::is_same_v<V, bool>) {
      if (!j.is_boolean()) ctx.fail("expected true or false, found " + jsonTypeName(j));
      out = j.get<bool>();
    } else if constexpr (std::is_integral_v<V>) {
      out = static_cast<V>(loadInteger(j, std::numeric_limits<V>::min(), std::numeric_limits<V>::max(), ctx));
    } else {
      out = static_cast<V>(loadNumber(j, ctx));
    }
  }
  static void copy(V& dst, const V& src, const CloneMap&) { dst = src; }
};

template <>
struct FieldCodec<std::string> {
  static void load(std::string& out, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.fail("expected a text, found " + jsonTypeName(j));
    out = j.get<std::string>();
  }
  static void copy(std::string& dst, const std::string& src, const CloneMap&) { dst = src; }
};

void loadFloats(float* out, size_t n, const Json& j, LoadContext& ctx, const char* what);

template <>
struct FieldCodec<Vec2> {
  static void load(Vec2& v, const Json& j, LoadContext& ctx) { loadFloats(&v.x, 2, j, ctx, "[x, y]"); }
  static void copy(Vec2& d, const Vec2& s, const CloneMap&) { d = s; }
};
template <>
struct FieldCodec<Vec3> {
  static void load(Vec3& v, const Json& j, LoadContext& ctx);
  static void copy(Vec3& d, const Vec3& s, const CloneMap&) { d = s; }
};
template <>
struct FieldCodec<Vec4> {
  static void load(Vec4& v, const Json& j, LoadContext& ctx) { loadFloats(&v.x, 4, j, ctx, "[x, y, z, w]"); }
  static void copy(Vec4& d, const Vec4& s, const CloneMap&) { d = s; }
};
// "#rrggbb" or "#rrggbbaa" into `out`; false (and `out` untouched) for any other text.
bool parseHexColor(const std::string& text, Color& out);

template <>
struct FieldCodec<Color> {
  // [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
  static void load(Color& c, const Json& j, LoadContext& ctx);
  static void copy(Color& d, const Color& s, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<Ref<GameObject>> {
  // "#id", "#id/Child/Path", or "@template/name" for a template's prototype; null for none.
  static void load(Ref<GameObject>& out, const Json& j, LoadContext& ctx);
  static void copy(Ref<GameObject>& d, const Ref<GameObject>& s, const CloneMap& m);
};

GameObject* loadObjectLinkNow(const Json& j, LoadContext& ctx, bool& deferred, std::function<void(GameObject*)> assign);

// A link to a component: the object is named as for object links; its component of type T is taken.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void load(Ref<T>& out, const Json& j, LoadContext& ctx);
  static void copy(Ref<T>& d, const Ref<T>& s, const CloneMap& m) {
    d = Ref<T>(static_cast<T*>(m.map(static_cast<Component*>(s.get()))));
  }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static void load(std::vector<V>& out, const Json& j, LoadContext& ctx) {
    if constexpr (std::is_same_v<V, Ref<GameObject>>) {
      // "@folder/" names every template of a folder, in file name order: a pool grows by adding a file.
      if (j.is_string()) {
        const std::string ref = j.get<std::string>();
        if (ref.size() < 3 || ref.front() != '@' || ref.back() != '/')
          ctx.fail("expected an array, or a template folder \"@folder/\", found \"" + ref + "\"");
        out.clear();
        for (const std::string& name : ctx.templatesIn(ref.substr(1, ref.size() - 2)))
          out.push_back(Ref<GameObject>(ctx.templateRoot(name)));
        return;
      }
    }
    if (!j.is_array()) ctx.fail("expected an array, found " + jsonTypeName(j));
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      PathScope at(ctx, std::to_string(i));
      FieldCodec<V>::load(out[i], j[i], ctx);
    }
  }
  static void copy(std::vector<V>& d, const std::vector<V>& s, const CloneMap& m) {
    d.clear();
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) FieldCodec<V>::copy(d[i], s[i], m);
  }
};

template <>
struct FieldCodec<OpCall> {
  static void load(OpCall& out, const Json& j, LoadContext& ctx);
  static void copy(OpCall& d, const OpCall& s, const CloneMap& m);
};

}  // namespace eng

template <class T>
void eng::FieldCodec<eng::Ref<T>, std::enable_if_t<std::is_base_of_v<eng::Component, T>>>::load(Ref<T>& out,
                                                                                                const Json& j,
                                                                                                LoadContext& ctx) {
  out = nullptr;
  if (j.is_null()) return;
  Ref<T>* slot = &out;
  LoadContext* c = &ctx;
  std::string ref = j.is_string() ? j.get<std::string>() : std::string();
  bool deferred = false;
  loadObjectLinkNow(j, ctx, deferred, [slot, c, ref](GameObject* o) {
    if (!o) return;
    T* comp = o->getComponent<T>();
    if (!comp) c->fail("object " + ref + " has no component of the kind this field needs");
    *slot = Ref<T>(comp);
  });
}
