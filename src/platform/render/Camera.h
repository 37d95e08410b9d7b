// Orthographic camera: what part of the world the screen shows, and conversions between them.
#pragma once
#include "platform/math/Vec.h"
#include "platform/scene/Component.h"

namespace eng {

class Camera : public Component {
 public:
  // Half the visible height in world units; the visible width follows the screen's aspect ratio.
  float orthographicSize = 5;
  Color background{0.1f, 0.1f, 0.15f, 1};

  // The first live camera of the scene (the object named "Main Camera" when there are several).
  static Camera* main();

  // Viewport: (0, 0) bottom-left to (1, 1) top-right of the screen.
  Vec3 viewportToWorldPoint(Vec3 viewport) const;
  Vec3 worldToViewportPoint(Vec3 world) const;
  // Screen: pixels, origin top-left, y down (as the input reports them).
  Vec3 screenToWorldPoint(Vec3 screen) const;
  Vec3 worldToScreenPoint(Vec3 world) const;
  float aspect() const;  // width / height of the screen
};

}  // namespace eng
