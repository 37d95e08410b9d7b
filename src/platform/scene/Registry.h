// Class registry: one field table per component class, used to load content, copy templates
// and bind controls to operations by name.
#pragma once
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace eng {

class GameObject;
using Json = nlohmann::json;

// A content file that cannot be loaded: names the file and the place inside it.
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string where, const std::string& message)
      : std::runtime_error(file + ": " + (where.empty() ? std::string("/") : where) + ": " + message),
        file_(std::move(file)),
        where_(std::move(where)) {}
  const std::string& file() const { return file_; }
  const std::string& where() const { return where_; }

 private:
  std::string file_, where_;
};

// What field loaders may ask of the loader: errors with the current place, deferred links.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  [[noreturn]] virtual void fail(const std::string& message) = 0;
  // Resolves "#id" or "#id/Child/Path" once every object of the file exists.
  virtual void resolveObjectLater(std::string ref, std::function<void(GameObject*)> assign) = 0;
  // The prototype root of a template file ("obstacles/hinge"), loaded on first use.
  virtual GameObject* templateRoot(const std::string& name) = 0;
  // The templates of one folder ("sections/Easy" → "sections/Easy/01-x", ...), in file name order.
  virtual std::vector<std::string> templatesIn(const std::string& folder) {
    fail("template folders cannot be listed here: \"" + folder + "\"");
    return {};
  }
  // Path segments for error messages.
  virtual void push(std::string segment) = 0;
  virtual void pop() = 0;
};

struct PathScope {
  PathScope(LoadContext& c, std::string s) : ctx(c) { ctx.push(std::move(s)); }
  ~PathScope() { ctx.pop(); }
  LoadContext& ctx;
};

// Original object → its copy, for remapping links when a template is copied.
struct CloneMap {
  std::unordered_map<const GameObject*, GameObject*> objects;
  GameObject* map(GameObject* o) const {
    auto it = objects.find(o);
    return it == objects.end() ? o : it->second;
  }
  Component* map(Component* c) const;  // same-index component on the copied object
};

// The argument a control passes to an operation.
struct OpArg {
  enum class Kind { None, Int, Text };
  Kind kind = Kind::None;
  int i = 0;
  std::string s;
  std::string describe() const;
};

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const Json&, LoadContext&)> load;
  std::function<void(Component& dst, const Component& src, const CloneMap&)> copy;
};

struct OpInfo {
  std::string name;
  OpArg::Kind arg = OpArg::Kind::None;
  std::function<void(Component&, const OpArg&)> call;
};

struct ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> make;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  const FieldInfo* field(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  const OpInfo* op(std::string_view n) const {
    for (auto& o : ops)
      if (o.name == n) return &o;
    return nullptr;
  }
};

// ---- Field codecs: how a field type reads from JSON and copies into a template copy. ----

template <class V, class Enable = void>
struct FieldCodec;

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

// A control's binding to an operation of a component: {"target": "#hub", "op": "RateStar", "arg": 3}.
struct OpCall {
  Ref<Component> target;
  const OpInfo* op = nullptr;
  OpArg arg;
  std::string opName;  // kept for finding controls by operation
  bool valid() const { return target && op; }
  // Runs the operation; false when the target is gone.
  bool invoke() const;
  // "RateStar 3", "playgame".
  std::string describe() const;
};

template <>
struct FieldCodec<OpCall> {
  static void load(OpCall& out, const Json& j, LoadContext& ctx);
  static void copy(OpCall& d, const OpCall& s, const CloneMap& m);
};

// ---- The registry ----

class Registry;

template <class T>
class ClassBuilder {
 public:
  ClassBuilder(ClassInfo& info) : info_(info) {}

  template <class M, class C>
  ClassBuilder& field(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    info_.fields.push_back(FieldInfo{name,
                                     [member](Component& c, const Json& j, LoadContext& ctx) {
                                       FieldCodec<M>::load(static_cast<T&>(c).*member, j, ctx);
                                     },
                                     [member](Component& d, const Component& s, const CloneMap& m) {
                                       FieldCodec<M>::copy(static_cast<T&>(d).*member, static_cast<const T&>(s).*member,
                                                           m);
                                     }});
    return *this;
  }
  // A field with its own load and copy (setters, derived state).
  ClassBuilder& custom(const char* name, std::function<void(T&, const Json&, LoadContext&)> load,
                       std::function<void(T&, const T&, const CloneMap&)> copy) {
    info_.fields.push_back(
        FieldInfo{name, [load](Component& c, const Json& j, LoadContext& ctx) { load(static_cast<T&>(c), j, ctx); },
                  [copy](Component& d, const Component& s, const CloneMap& m) {
                    copy(static_cast<T&>(d), static_cast<const T&>(s), m);
                  }});
    return *this;
  }
  template <class C>
  ClassBuilder& op(const char* name, void (C::*fn)()) {
    info_.ops.push_back(
        OpInfo{name, OpArg::Kind::None, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class C>
  ClassBuilder& op(const char* name, void (C::*fn)(int)) {
    info_.ops.push_back(
        OpInfo{name, OpArg::Kind::Int, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.i); }});
    return *this;
  }
  template <class C>
  ClassBuilder& op(const char* name, void (C::*fn)(std::string)) {
    info_.ops.push_back(
        OpInfo{name, OpArg::Kind::Text, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.s); }});
    return *this;
  }
  // Takes over the fields and operations of a registered base class.
  ClassBuilder& inherits(const std::string& baseName);

 private:
  ClassInfo& info_;
};

class Registry {
 public:
  static Registry& instance();

  // Registers T under `name` (again: returns nullopt-like builder on the existing entry).
  template <class T>
  ClassBuilder<T> add(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>);
    auto& slot = byName_[name];
    if (!slot) {
      slot = std::make_unique<ClassInfo>();
      slot->name = name;
      slot->type = typeid(T);
      slot->make = [] { return std::unique_ptr<Component>(new T()); };
      byType_[typeid(T)] = slot.get();
    } else {
      slot->fields.clear();
      slot->ops.clear();
    }
    return ClassBuilder<T>(*slot);
  }

  const ClassInfo* find(std::string_view name) const;
  template <class T>
  const ClassInfo& infoFor() const {
    auto it = byType_.find(typeid(T));
    if (it == byType_.end()) throw std::logic_error(std::string("component class not registered: ") + typeid(T).name());
    return *it->second;
  }
  std::unique_ptr<Component> create(const ClassInfo& info) const;
  // Creates a component of `info` on `owner` (not attached to any scene yet).
  Component& createOn(GameObject& owner, const ClassInfo& info, bool enabled = true) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> byName_;
  std::unordered_map<std::type_index, ClassInfo*> byType_;
};

template <class T>
ClassBuilder<T>& ClassBuilder<T>::inherits(const std::string& baseName) {
  const ClassInfo* base = Registry::instance().find(baseName);
  if (!base) throw std::logic_error("base class not registered: " + baseName);
  info_.fields.insert(info_.fields.begin(), base->fields.begin(), base->fields.end());
  info_.ops.insert(info_.ops.begin(), base->ops.begin(), base->ops.end());
  return *this;
}

}  // namespace eng

#include "platform/scene/GameObject.h"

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
