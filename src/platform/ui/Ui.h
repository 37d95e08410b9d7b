// The interface toolkit: screen-space canvases, anchored rects, text labels, images and buttons.
//
// Interface space is the screen's, the same as Input::pointerPosition and
// Camera::worldToScreenPoint: pixels, origin at the top-left corner, y downwards.
// - A canvas covers the screen's field (see Screen): its object is kept at world position
//   (field left edge, 0) with world scale `scaleFactor()`, so the world position of every object
//   under it is its place on screen in pixels. A screen point is therefore
//   a valid world position for a canvas child: `icon.transform().setPosition(cam->worldToScreenPoint(p))`
//   puts the icon over the world point p, and moving it towards another interface object's
//   `transform().position()` moves it towards that object on screen.
// - Local positions and sizes below a canvas are in reference pixels (1080×1920 by default),
//   scaled to the screen by min(field width / 1080, screen height / 1920).
// - The margins beside the field take no taps: a press there reaches no control.
// - RectTransform follows the same axes: anchor and pivot (0, 0) are the parent's top-left corner,
//   (1, 1) its bottom-right; a positive anchoredPosition.y moves down. Angles turn clockwise on screen.
// - Moving an object with a RectTransform through its transform keeps it there: the layout takes
//   the new place into anchoredPosition.
// Objects under a canvas are put on GameObject::kInterfaceLayer.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/OpCall.h"

namespace eng {

class Scene;
struct Screen;

// An axis-aligned rectangle: `min` is its top-left corner (y down).
struct Rect {
  Vec2 min{};
  Vec2 size{};
  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y; }
};

// A screen-space canvas over the field: children are laid out in reference pixels (1080×1920),
// scaled to the field. Its objects are on the interface layer. Shown when its object is active and it is enabled.
// Canvases are drawn over the world, lower sortingOrder first.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
  Vec2 referenceResolution{1080, 1920};

  bool shown() const { return isLive(); }
  // Screen pixels per reference pixel on the current screen.
  float scaleFactor() const;
  // The canvas rect in its own (reference pixel) space: (0, 0) to the field size / scaleFactor().
  Rect rect() const;

 protected:
  void onAttach() override;
  void onDetach() override;

 private:
  friend struct RectLayout;
  Vec2 laidReference_{-1, -1};  // referenceResolution as the last layout used it
  // The world pose the last layout gave it.
  Vec3 laidPosition_{}, laidScale_{};
  float laidRotation_ = 0;
};

// Rect layout of an interface object, anchored to its parent's rect. The object's local origin is
// its pivot; its rect is size × (−pivot … 1 − pivot) around it. Its fields are written through
// the setters, which tell the scene: the layout runs again only when something it depends on changed.
class RectTransform : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setAnchorMin(Vec2 v) { write(anchorMin_, v); }
  void setAnchorMax(Vec2 v) { write(anchorMax_, v); }
  void setPivot(Vec2 v) { write(pivot_, v); }
  void setAnchoredPosition(Vec2 v) { write(anchoredPosition_, v); }
  void setSizeDelta(Vec2 v) { write(sizeDelta_, v); }

  // The rect in the object's own space (reference pixels), as of the last layout.
  Rect rect() const { return {Vec2{-pivot_.x * size_.x, -pivot_.y * size_.y}, size_}; }
  Vec2 size() const { return size_; }

 protected:
  void onAttach() override;
  void onDetach() override;

 private:
  friend struct RectLayout;
  void write(Vec2& field, Vec2 v);

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{};
  Vec2 sizeDelta_{100, 100};
  Vec2 size_{100, 100};
  bool placed_ = false;       // anchoredPosition has been applied to the transform once
  unsigned seenVersion_ = 0;  // the transform's position version when the layout last looked
};

class Text : public Component {
 public:
  std::string text;
  float fontSize = 60;  // reference pixels
  Color color{1, 1, 1, 1};
  std::string alignment = "center";  // "left", "center", "right"; always centred vertically

  bool visible() const { return isLive(); }

 protected:
  void onAttach() override;
};

// A sprite (or a plain rectangle when it has none) filling its rect, tinted by `color`. A shown
// image takes taps, so a panel over a button keeps the tap from it; one that only passes over the
// game for a moment (a banner) can let them through.
class Image : public Component {
 public:
  Sprite sprite;
  Color color{1, 1, 1, 1};
  bool takesTaps = true;

  bool visible() const { return isLive(); }

 protected:
  void onAttach() override;
};

// A tap (press and release on the same button) runs every binding of `onClick` once.
class Button : public Component {
 public:
  bool interactable = true;
  std::vector<OpCall> onClick;
  Color pressedTint{0.8f, 0.8f, 0.8f, 1};
  // Drawn with this tint while not interactable (a locked item's select control).
  Color disabledTint{1, 1, 1, 1};

  // Runs every bound operation (a tap that went through).
  void click();
  // Shown, enabled and interactable: a tap on it goes through.
  bool clickable() const { return interactable && isLive(); }
  // Held down by the pointer right now (drawn with `pressedTint`).
  bool pressed() const { return pressed_; }

 protected:
  void onAttach() override;
  void onActiveChanged(bool live) override;

 private:
  friend class UiInputSystem;
  bool pressed_ = false;
};

void registerUiComponents();

namespace ui {

// Places every canvas and the rects below it for `screen`; the input system and the drawing call it.
void layout(Scene& scene, const Screen& screen);
// The shown top-level canvases, in drawing order (sortingOrder, then hierarchy order).
std::vector<Canvas*> canvasesInDrawOrder(Scene& scene);

// An object's rect on screen as an axis-aligned box in pixels (its RectTransform's rect, or a
// 100×100 reference-pixel square around it without one).
Rect screenRect(const GameObject& object);

// The canvas an interface object is under (nullptr for a world object).
Canvas* canvasOf(const GameObject& object);

// The topmost tap target (a shown image or button on a shown canvas) at `screen`, or nullptr.
GameObject* targetAt(Scene& scene, Vec2 screen);
// The button a tap at `screen` goes to: the topmost target's own or nearest parent button, when it
// is clickable; nullptr otherwise.
Button* buttonAt(Scene& scene, Vec2 screen);

// Whether the pointer of the current engine (or `screen`) is over a tap target of the interface;
// taps there belong to the interface and not to world objects.
bool pointerOverInterface();
bool pointerOverInterface(Vec2 screen);

struct FoundControl {
  Button* button = nullptr;
  Vec2 center{};  // screen pixels, origin top-left
};
// The first clickable button on a shown canvas (the topmost canvas first, then hierarchy order) with a binding whose
// OpCall::describe() is `opDescription` ("playgame", "RateStar 3"), in the current engine's scene.
std::optional<FoundControl> findControl(const std::string& opDescription);

}  // namespace ui
}  // namespace eng
