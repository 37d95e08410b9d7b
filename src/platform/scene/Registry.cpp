// The class registry and the field codecs that need the object model.
#include "platform/scene/Registry.h"

#include <cmath>
#include <cstdio>

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace eng {

// Looks up and creates component classes, and turns JSON values into the numbers, colours, object
// links and operation bindings that components hold. The loaders report bad content through
// LoadContext::fail, which does not return, so the code after a check can rely on it. A link "#id"
// is finished later through a callback, because its target may not exist yet; null, empty and
// template links are assigned at once. Copying goes through a CloneMap, so links follow the copied
// objects.
Registry& Registry::instance() {
  static Registry registry;
  return registry;
}

const ClassInfo* Registry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo& Registry::infoFor(std::type_index type) const {
  auto it = byType_.find(type);
  if (it == byType_.end()) throw std::logic_error(std::string("component class not registered: ") + type.name());
  return *it->second;
}

// The component keeps a pointer to `info`, so the entry must outlive it; registry entries are held
// by unique_ptr and keep their address when more classes are added.
std::unique_ptr<Component> Registry::create(const ClassInfo& info) const {
  auto c = info.make();
  c->classInfo_ = &info;
  return c;
}

Component& Registry::createOn(GameObject& owner, const ClassInfo& info, bool enabled) const {
  auto c = create(info);
  // Owner and enabled flag are set here, but onAttach and Awake are not called; Scene::attachTrees
  // does that once the object enters a scene.
  c->owner_ = &owner;
  c->enabled_ = enabled;
  Component& ref = *c;
  owner.components_.push_back(std::move(c));
  return ref;
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  for (auto& [n, _] : byName_) out.push_back(n);
  return out;
}

std::string jsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "a text";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::number_float:
      return "a number";
    // Signed and unsigned integers are separate JSON types and both end up here.
    default:
      return "an integer";
  }
}

std::string OpArg::describe() const {
  switch (kind) {
    case Kind::Int:
      return std::to_string(i);
    case Kind::Text:
      return s;
    default:
      return "";
  }
}

namespace {
std::string shortNumber(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}
}  // namespace

void checkMagnitude(double v, double limit, LoadContext& ctx) {
  // Tested first because a comparison with NaN is false, so NaN would pass the range test below.
  if (!std::isfinite(v)) ctx.fail("expected a finite number, found " + shortNumber(v));
  if (std::fabs(v) > limit)
    ctx.fail("the number " + shortNumber(v) + " is out of range (at most " + shortNumber(limit) + " in size)");
}

double loadNumber(const Json& j, LoadContext& ctx) {
  if (!j.is_number()) ctx.fail("expected a number, found " + jsonTypeName(j));
  double v = j.get<double>();
  checkMagnitude(v, kMaxContentNumber, ctx);
  return v;
}

long long loadInteger(const Json& j, long long lo, long long hi, LoadContext& ctx) {
  if (!j.is_number_integer()) ctx.fail("expected an integer, found " + jsonTypeName(j));
  // An unsigned value is compared as unsigned: 18446744073709551615 read as signed would turn into
  // -1 and slip under `hi`.
  bool fits = j.is_number_unsigned() ? j.get<unsigned long long>() <= static_cast<unsigned long long>(hi)
                                     : j.get<long long>() >= lo && j.get<long long>() <= hi;
  if (!fits)
    ctx.fail("the integer " + j.dump() + " is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
  return j.get<long long>();
}

// `out` must point at `n` floats in a row: callers pass the first member of a vector or colour, so
// the member order there has to match the JSON order. Elements before a bad one have already been
// written.
void loadFloats(float* out, size_t n, const Json& j, LoadContext& ctx, const char* what) {
  if (!j.is_array() || j.size() != n) ctx.fail(std::string("expected ") + what + ", found " + jsonTypeName(j));
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) ctx.fail(std::string("expected ") + what + " of numbers");
    PathScope at(ctx, std::to_string(i));
    out[i] = static_cast<float>(loadNumber(j[i], ctx));
  }
}

void FieldCodec<Vec3>::load(Vec3& v, const Json& j, LoadContext& ctx) {
  // [x, y] leaves z at 0.
  if (j.is_array() && j.size() == 2) {
    loadFloats(&v.x, 2, j, ctx, "[x, y] or [x, y, z]");
    v.z = 0;
    return;
  }
  loadFloats(&v.x, 3, j, ctx, "[x, y] or [x, y, z]");
}

bool parseHexColor(const std::string& s, Color& c) {
  unsigned r = 0, g = 0, b = 0, a = 255;
  // The length is checked because sscanf ignores what follows a full match. "#ff8000" gives 255,
  // 128, 0 with alpha left at 255, so about (1, 0.5, 0, 1).
  bool ok = s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3;
  ok = ok || (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4);
  if (ok) c = {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  return ok;
}

void FieldCodec<Color>::load(Color& c, const Json& j, LoadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!parseHexColor(s, c)) ctx.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
    return;
  }
  if (j.is_array() && j.size() == 3) {
    loadFloats(&c.r, 3, j, ctx, "[r, g, b, a]");
    c.a = 1;
    return;
  }
  loadFloats(&c.r, 4, j, ctx, "[r, g, b, a]");
}

// A null result has two meanings, told apart by `deferred`: an empty link, or one still to be
// resolved. "@obstacles/hinge" asks for the template "obstacles/hinge"; "#hub/Door" is passed on
// as "hub/Door".
GameObject* loadObjectLinkNow(const Json& j, LoadContext& ctx, bool& deferred,
                              std::function<void(GameObject*)> assign) {
  deferred = false;
  if (j.is_null()) {
    assign(nullptr);
    return nullptr;
  }
  if (!j.is_string()) ctx.fail("expected an object link \"#id\" or \"@template\", found " + jsonTypeName(j));
  std::string ref = j.get<std::string>();
  if (ref.empty()) {
    assign(nullptr);
    return nullptr;
  }
  if (ref[0] == '@') {
    GameObject* proto = ctx.templateRoot(ref.substr(1));
    assign(proto);
    return proto;
  }
  if (ref[0] != '#') ctx.fail("object links start with # (an id in this file) or @ (a template): \"" + ref + "\"");
  deferred = true;
  ctx.resolveObjectLater(ref.substr(1), std::move(assign));
  return nullptr;
}

void FieldCodec<Ref<GameObject>>::load(Ref<GameObject>& out, const Json& j, LoadContext& ctx) {
  out = nullptr;
  // The callback may run after this function returns, so `out` must stay at the same address until
  // the deferred links are resolved.
  Ref<GameObject>* slot = &out;
  bool deferred = false;
  loadObjectLinkNow(j, ctx, deferred, [slot](GameObject* o) { *slot = Ref<GameObject>(o); });
}

void FieldCodec<Ref<GameObject>>::copy(Ref<GameObject>& d, const Ref<GameObject>& s, const CloneMap& m) {
  // A link to an object outside the copied trees keeps its target, and a dead link becomes an
  // empty one.
  d = Ref<GameObject>(m.map(s.get()));
}

// True only when the operation ran to its end; an unbound control, a destroyed target and a thrown
// std::exception all give false.
bool OpCall::invoke() const {
  Component* c = target.get();
  if (!c || !op) return false;
  try {
    op->call(*c, arg);
  } catch (const std::exception& e) {
    // A failing control is reported and the game goes on.
    log::error("operation " + describe() + " of " + c->className() + " on " + c->gameObject().path() +
               " failed: " + e.what());
    return false;
  }
  return true;
}

std::string OpCall::describe() const { return arg.kind == OpArg::Kind::None ? opName : opName + " " + arg.describe(); }

void FieldCodec<OpCall>::load(OpCall& out, const Json& j, LoadContext& ctx) {
  out = OpCall{};
  if (j.is_null()) return;
  if (!j.is_object() || !j.contains("target") || !j.contains("op"))
    ctx.fail("expected an operation binding {\"target\": \"#id\", \"op\": name, \"arg\": value}");
  std::string opName;
  {
    PathScope at(ctx, "op");
    FieldCodec<std::string>::load(opName, j["op"], ctx);
  }
  OpArg arg;
  if (j.contains("arg")) {
    PathScope at(ctx, "arg");
    const Json& a = j["arg"];
    if (a.is_number_integer()) {
      arg.kind = OpArg::Kind::Int;
      arg.i = static_cast<int>(loadInteger(a, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), ctx));
    } else if (a.is_string()) {
      arg.kind = OpArg::Kind::Text;
      arg.s = a.get<std::string>();
    } else {
      ctx.fail("an operation's argument is an integer or a text, found " + jsonTypeName(a));
    }
  }
  out.opName = opName;
  out.arg = arg;
  OpCall* slot = &out;
  LoadContext* c = &ctx;
  PathScope at(ctx, "target");
  std::string ref = j["target"].is_string() ? j["target"].get<std::string>() : "";
  bool deferred = false;
  // For "#id" this runs after the `at` scope has popped, hence the captured copies of name,
  // argument and link text. The first component in order that has the operation decides: if its
  // argument kind differs, loading fails without trying later components.
  loadObjectLinkNow(j["target"], ctx, deferred, [slot, c, opName, arg, ref](GameObject* o) {
    if (!o) c->fail("an operation binding needs a target object");
    for (auto& comp : o->components()) {
      const ClassInfo* info = comp->classInfo();
      if (!info) continue;
      if (const OpInfo* op = info->op(opName)) {
        if (op->arg != arg.kind) c->fail("operation " + opName + " of " + info->name + " takes a different argument");
        slot->target = Ref<Component>(comp.get());
        // Points into the class's operation list, so that list must not change while bindings
        // exist.
        slot->op = op;
        return;
      }
    }
    c->fail("object " + ref + " has no operation " + opName);
  });
}

void FieldCodec<OpCall>::copy(OpCall& d, const OpCall& s, const CloneMap& m) {
  // The operation pointer can be shared because the mapped component has the same class; only the
  // target is redirected.
  d = s;
  d.target = Ref<Component>(m.map(s.target.get()));
}

}  // namespace eng
