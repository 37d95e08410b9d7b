// Interface layout, tap targets, control lookup and the interface classes' field tables.
#include "platform/ui/Ui.h"

#include <algorithm>
#include <functional>

#include "platform/Engine.h"
#include "platform/scene/Registry.h"

namespace eng {
namespace {

Screen engineScreen() { return Engine::exists() ? Engine::current().screen() : Screen{}; }

float scaleFor(const Canvas& c, const Screen& s) {
  float rx = c.referenceResolution.x > 0 ? s.fieldWidth() / c.referenceResolution.x : 1;
  float ry = c.referenceResolution.y > 0 ? s.height / c.referenceResolution.y : 1;
  return std::max(1e-4f, std::min(rx, ry));
}

// The canvas that lays this object out: the outermost canvas at or above it.
Canvas* rootCanvasOf(const GameObject& object) {
  Canvas* found = nullptr;
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* c = o->getComponent<Canvas>()) found = c;
  return found;
}

void markInterface(GameObject& object) {
  if (!rootCanvasOf(object)) return;
  object.visit([](GameObject& o) { o.setLayer(GameObject::kInterfaceLayer); });
}

bool near(float a, float b) { return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(a)); }

}  // namespace

// Rect layout: anchors against the parent's rect, taking moves made through the transform.
struct RectLayout {
  static void place(GameObject& o, const Rect& parentRect) {
    Rect own{};
    if (auto* rt = o.getComponent<RectTransform>()) {
      Vec2 amin = rt->anchorMin_, amax = rt->anchorMax_, pv = rt->pivot_;
      Vec2 size{parentRect.size.x * (amax.x - amin.x) + rt->sizeDelta_.x,
                parentRect.size.y * (amax.y - amin.y) + rt->sizeDelta_.y};
      Vec2 ref{parentRect.min.x + parentRect.size.x * (amin.x + (amax.x - amin.x) * pv.x),
               parentRect.min.y + parentRect.size.y * (amin.y + (amax.y - amin.y) * pv.y)};
      Transform& t = o.transform();
      Vec3 lp = t.localPosition();
      if (!rt->placed_ || t.positionVersion() == rt->seenVersion_) {
        Vec2 want = ref + rt->anchoredPosition_;
        // Written only when it changes, so a still interface object does not count as moved.
        if (lp.x != want.x || lp.y != want.y) t.setLocalPosition({want.x, want.y, lp.z});
      } else {
        rt->anchoredPosition_ = {lp.x - ref.x, lp.y - ref.y};
      }
      rt->placed_ = true;
      rt->seenVersion_ = t.positionVersion();
      rt->size_ = size;
      own = rt->rect();
    }
    o.setLayer(GameObject::kInterfaceLayer);
    for (size_t i = 0; i < o.childCount(); ++i) place(*o.child(i), own);
  }

  static void placeCanvas(Canvas& c, const Screen& screen) {
    GameObject& o = c.gameObject();
    Transform& t = o.transform();
    float k = scaleFor(c, screen);
    Vec3 p = t.position();
    const float left = static_cast<float>(screen.fieldLeft());
    if (p.x != left || p.y != 0) t.setPosition({left, 0, p.z});
    if (t.rotation() != 0) t.setRotation(0);
    Vec3 ps = o.parent() ? o.parent()->transform().lossyScale() : Vec3{1, 1, 1};
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    Vec3 want{div(k, ps.x), div(k, ps.y), t.localScale().z};
    Vec3 s = t.localScale();
    if (!near(s.x, want.x) || !near(s.y, want.y)) t.setLocalScale(want);
    o.setLayer(GameObject::kInterfaceLayer);
    c.laidReference_ = c.referenceResolution;
    c.laidPosition_ = t.position();
    c.laidScale_ = t.lossyScale();
    c.laidRotation_ = t.rotation();
    Rect own = rectFor(c, screen);
    for (size_t i = 0; i < o.childCount(); ++i) place(*o.child(i), own);
  }

  // Its fields, or its pose, which game code may write (a turn or a scale counts as no move of an
  // interface object).
  static bool canvasChanged(const Canvas& c) {
    const Transform& t = c.gameObject().transform();
    return c.referenceResolution != c.laidReference_ || t.position() != c.laidPosition_ ||
           t.lossyScale() != c.laidScale_ || t.rotation() != c.laidRotation_;
  }

  // A copy starts where its transform was copied to, so a move before its first layout (placing
  // it at a screen point) is kept.
  static void copied(RectTransform& d, const RectTransform& s) {
    d.anchoredPosition_ = s.anchoredPosition_;
    d.placed_ = true;
    d.seenVersion_ = d.transform().positionVersion();
    d.size_ = s.size_;
  }

  static Rect rectFor(const Canvas& c, const Screen& screen) {
    float k = scaleFor(c, screen);
    return {{0, 0}, {screen.fieldWidth() / k, screen.height / k}};
  }

  // The rect an object's parent offers it, for laying out one object on its own.
  static Rect parentRect(const GameObject& o, const Screen& screen) {
    const GameObject* p = o.parent();
    if (!p) return {};
    if (auto* c = p->getComponent<Canvas>(); c && rootCanvasOf(*p) == c) return rectFor(*c, screen);
    if (auto* rt = p->getComponent<RectTransform>()) return rt->rect();
    return {};
  }
};

// ---- Canvas, RectTransform, Text, Image, Button ----

float Canvas::scaleFactor() const { return scaleFor(*this, engineScreen()); }

Rect Canvas::rect() const { return RectLayout::rectFor(*this, engineScreen()); }

void Canvas::onAttach() {
  gameObject().scene()->noteInterfaceStructureChange();
  if (rootCanvasOf(gameObject()) == this) RectLayout::placeCanvas(*this, engineScreen());
}

void Canvas::onDetach() { gameObject().scene()->noteInterfaceStructureChange(); }

void RectTransform::onAttach() {
  GameObject& o = gameObject();
  o.scene()->noteInterfaceStructureChange();
  if (!rootCanvasOf(o) || o.getComponent<Canvas>()) return;
  RectLayout::place(o, RectLayout::parentRect(o, engineScreen()));
}

void RectTransform::write(Vec2& field, Vec2 v) {
  if (field == v) return;
  field = v;
  // Before it is attached nothing was laid out with it; its arrival counts as the change.
  if (attached() && gameObject().scene()) gameObject().scene()->noteInterfaceChange(gameObject());
}

void RectTransform::onDetach() { gameObject().scene()->noteInterfaceStructureChange(); }

void Text::onAttach() { markInterface(gameObject()); }
void Image::onAttach() { markInterface(gameObject()); }
void Button::onAttach() { markInterface(gameObject()); }

void Button::onActiveChanged(bool live) {
  if (!live) pressed_ = false;
}

void Button::click() {
  // A binding may hide or destroy this button; the list is copied first.
  std::vector<OpCall> calls = onClick;
  for (const OpCall& c : calls) c.invoke();
}

void registerUiComponents() {
  auto& r = Registry::instance();
  r.add<Canvas>("Canvas")
      .field("sortingOrder", &Canvas::sortingOrder)
      .field("referenceResolution", &Canvas::referenceResolution);
  // The rect's fields load and copy through its setters.
  using Get = Vec2 (RectTransform::*)() const;
  using Set = void (RectTransform::*)(Vec2);
  auto load = [](Set set) {
    return [set](RectTransform& t, const Json& j, LoadContext& ctx) {
      Vec2 v;
      FieldCodec<Vec2>::load(v, j, ctx);
      (t.*set)(v);
    };
  };
  auto copy = [](Get get, Set set) {
    return [get, set](RectTransform& d, const RectTransform& s, const CloneMap&) { (d.*set)((s.*get)()); };
  };
  r.add<RectTransform>("RectTransform")
      .custom("anchorMin", load(&RectTransform::setAnchorMin),
              copy(&RectTransform::anchorMin, &RectTransform::setAnchorMin))
      .custom("anchorMax", load(&RectTransform::setAnchorMax),
              copy(&RectTransform::anchorMax, &RectTransform::setAnchorMax))
      .custom("pivot", load(&RectTransform::setPivot), copy(&RectTransform::pivot, &RectTransform::setPivot))
      .custom("anchoredPosition", load(&RectTransform::setAnchoredPosition),
              [](RectTransform& d, const RectTransform& s, const CloneMap&) { RectLayout::copied(d, s); })
      .custom("sizeDelta", load(&RectTransform::setSizeDelta),
              copy(&RectTransform::sizeDelta, &RectTransform::setSizeDelta));
  r.add<Text>("Text")
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .custom(
          "alignment",
          [](Text& t, const Json& j, LoadContext& ctx) {
            std::string a;
            FieldCodec<std::string>::load(a, j, ctx);
            if (a != "left" && a != "center" && a != "right")
              ctx.fail("alignment is \"left\", \"center\" or \"right\", not \"" + a + "\"");
            t.alignment = a;
          },
          [](Text& d, const Text& s, const CloneMap&) { d.alignment = s.alignment; });
  r.add<Image>("Image")
      .field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("takesTaps", &Image::takesTaps);
  r.add<Button>("Button")
      .field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick)
      .field("pressedTint", &Button::pressedTint)
      .field("disabledTint", &Button::disabledTint);
}

// ---- Layout, tap targets and lookups ----

namespace ui {
namespace {

// Root canvases of the scene in hierarchy order.
void collectCanvases(GameObject& o, std::vector<Canvas*>& out) {
  if (auto* c = o.getComponent<Canvas>()) {
    out.push_back(c);
    return;  // canvases inside a canvas are part of it
  }
  for (size_t i = 0; i < o.childCount(); ++i) collectCanvases(*o.child(i), out);
}

// Found again only when the scene's tree changed shape.
const std::vector<Canvas*>& allCanvases(Scene& scene) {
  Scene::InterfaceLayoutState& state = scene.interfaceLayout();
  if (state.canvasesOf != scene.interfaceStructureVersion()) {
    state.canvases.clear();
    for (auto& r : scene.roots()) collectCanvases(*r, state.canvases);
    state.canvasesOf = scene.interfaceStructureVersion();
  }
  return state.canvases;
}

bool isTarget(const GameObject& o) {
  if (auto* img = o.getComponent<Image>(); img && img->visible() && img->takesTaps) return true;
  if (auto* b = o.getComponent<Button>(); b && b->enabled()) return true;
  return false;
}

// Shown objects below a canvas in drawing order (parents before children).
void visitShown(GameObject& o, const std::function<void(GameObject&)>& f) {
  if (!o.activeSelf() || o.pendingDestroy()) return;
  f(o);
  for (size_t i = 0; i < o.childCount(); ++i) visitShown(*o.child(i), f);
}

std::uint64_t rootSerial(const GameObject& o) {
  const GameObject* root = &o;
  while (root->parent()) root = root->parent();
  return root->serial();
}

}  // namespace

std::vector<Canvas*> canvasesInDrawOrder(Scene& scene) {
  std::vector<Canvas*> shown;
  for (Canvas* c : allCanvases(scene))
    if (c->shown()) shown.push_back(c);
  std::stable_sort(shown.begin(), shown.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return shown;
}

// What the layout depends on: the screen and the tree's shape (every canvas), an interface object's
// transform or a rect's fields (the scene notes the root of what was written: the canvases under
// it), a canvas's own fields and pose. A canvas none of that touched is left as it is: placing it
// again would write nothing.
void layout(Scene& scene, const Screen& screen) {
  Scene::InterfaceLayoutState& state = scene.interfaceLayout();
  const bool all = state.laidOutStructure != scene.interfaceStructureVersion() || state.width != screen.width ||
                   state.height != screen.height || state.manyRootsWritten;
  const bool written = state.laidOutAt != scene.interfaceVersion();
  for (Canvas* c : allCanvases(scene))
    if (all || RectLayout::canvasChanged(*c) ||
        (written && std::find(state.rootsWritten.begin(), state.rootsWritten.end(), rootSerial(c->gameObject())) !=
                        state.rootsWritten.end()))
      RectLayout::placeCanvas(*c, screen);
  // What the layout itself wrote counts as laid out.
  state.laidOutAt = scene.interfaceVersion();
  state.laidOutStructure = scene.interfaceStructureVersion();
  state.width = screen.width;
  state.height = screen.height;
  state.rootsWritten.clear();
  state.manyRootsWritten = false;
}

Canvas* canvasOf(const GameObject& object) { return rootCanvasOf(object); }

Rect screenRect(const GameObject& object) {
  const Transform& t = object.transform();
  Rect local = {{-50, -50}, {100, 100}};
  if (auto* rt = object.getComponent<RectTransform>()) local = rt->rect();
  Vec2 corners[4] = {local.min, {local.max().x, local.min.y}, local.max(), {local.min.x, local.max().y}};
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (Vec2 c : corners) {
    Vec3 w = t.transformPoint({c.x, c.y, 0});
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
  }
  return {lo, hi - lo};
}

GameObject* targetAt(Scene& scene, Vec2 screen) {
  // The margins beside the field hold no control, whatever reaches into them.
  if (Engine::exists() && !Engine::current().screen().inField(screen)) return nullptr;
  GameObject* top = nullptr;
  for (Canvas* c : canvasesInDrawOrder(scene))
    visitShown(c->gameObject(), [&](GameObject& o) {
      if (isTarget(o) && screenRect(o).contains(screen)) top = &o;
    });
  return top;
}

Button* buttonAt(Scene& scene, Vec2 screen) {
  GameObject* target = targetAt(scene, screen);
  if (!target) return nullptr;
  Canvas* canvas = rootCanvasOf(*target);
  for (GameObject* o = target; o; o = o->parent()) {
    if (auto* b = o->getComponent<Button>(); b && b->enabled()) return b->clickable() ? b : nullptr;
    if (canvas && o == &canvas->gameObject()) break;
  }
  return nullptr;
}

bool pointerOverInterface() {
  if (!Engine::exists()) return false;
  return pointerOverInterface(Engine::current().input().pointerPosition());
}

bool pointerOverInterface(Vec2 screen) {
  if (!Engine::exists()) return false;
  return targetAt(Engine::current().scene(), screen) != nullptr;
}

std::optional<FoundControl> findControl(const std::string& opDescription) {
  if (!Engine::exists()) return std::nullopt;
  Engine& e = Engine::current();
  layout(e.scene(), e.screen());
  std::vector<Canvas*> canvases = canvasesInDrawOrder(e.scene());
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* c = *it;
    Button* found = nullptr;
    visitShown(c->gameObject(), [&](GameObject& o) {
      if (found) return;
      auto* b = o.getComponent<Button>();
      if (!b || !b->clickable()) return;
      for (const OpCall& call : b->onClick)
        if (call.valid() && call.describe() == opDescription) {
          found = b;
          return;
        }
    });
    if (found) return FoundControl{found, screenRect(found->gameObject()).center()};
  }
  return std::nullopt;
}

}  // namespace ui
}  // namespace eng
