// The interface toolkit: screen-space canvases, anchored rects, text labels, images and buttons.
#pragma once
#include <string>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace eng {

// A screen-space canvas: children are laid out in reference pixels (1080×1920), scaled to the
// screen. Its objects are on the interface layer. Shown when its object is active and it is enabled.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
  Vec2 referenceResolution{1080, 1920};
};

// Rect layout of an interface object, anchored to its parent's rect.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};
};

class Text : public Component {
 public:
  std::string text;
  float fontSize = 60;
  Color color{1, 1, 1, 1};
  std::string alignment = "center";  // "left", "center", "right"
};

class Image : public Component {
 public:
  Sprite sprite;
  Color color{1, 1, 1, 1};
};

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<OpCall> onClick;
  Color pressedTint{0.8f, 0.8f, 0.8f, 1};
  // Runs every bound operation (a tap that went through).
  void click();
};

}  // namespace eng
