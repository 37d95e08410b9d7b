// Orthographic camera: what part of the world the screen shows, and conversions between them.
#pragma once
#include "platform/math/Vec.h"
#include "platform/scene/Component.h"

namespace eng {

class Scene;

// The camera looks down the z axis at its object's x and y; rotation is not used. It draws into
// the screen's field (see Screen): the whole screen, or a centred 9:16 part of a wider one.
// The visible width is fixed: `orthographicSize` is half the visible height on a 9:16 field, so the
// visible width is orthographicSize × 9/16 × 2 on every screen. A taller screen shows the same width
// and more height; nothing is stretched.
class Camera : public Component {
 public:
  static constexpr float kDesignAspect = 9.0f / 16.0f;

  // Half the visible height on a 9:16 screen, in world units.
  float orthographicSize = 5;
  Color background{0.1f, 0.1f, 0.15f, 1};
  // Moves what is drawn of the world, in world units, without moving the camera: a shake of the
  // picture. Conversions, input and everything else see the camera where it is.
  Vec2 drawOffset{};

  // The first live camera of the scene (the object named "Main Camera" when there are several).
  static Camera* main();
  static Camera* mainIn(const Scene& scene);

  // Viewport: (0, 0) bottom-left to (1, 1) top-right of the field; z is the distance from the camera.
  Vec3 viewportToWorldPoint(Vec3 viewport) const;
  Vec3 worldToViewportPoint(Vec3 world) const;
  // Screen: pixels of the whole screen, origin top-left, y down (as the input reports them and as
  // interface objects are placed, see Ui.h); z as for the viewport. Points in the margins beside
  // the field lie beyond its left and right edges.
  Vec3 screenToWorldPoint(Vec3 screen) const;
  Vec3 worldToScreenPoint(Vec3 world) const;
  // worldToScreenPoint with the camera and the screen read once, for many points of one frame.
  struct ToScreen {
    Vec3 camera;
    float halfWidth, halfHeight, fieldLeft, fieldWidth, height;
    Vec3 operator()(Vec3 w) const {
      const float vx = (w.x - camera.x) / (2 * halfWidth) + 0.5f, vy = (w.y - camera.y) / (2 * halfHeight) + 0.5f;
      return {fieldLeft + vx * fieldWidth, (1 - vy) * height, w.z - camera.z};
    }
  };
  ToScreen toScreen() const;
  float aspect() const;  // width / height of the field

  // Half the visible width and height in world units on the current screen.
  float halfWidth() const { return orthographicSize * kDesignAspect; }
  float halfHeight() const { return halfWidth() / aspect(); }
  // Screen pixels per world unit.
  float pixelsPerUnit() const;

 protected:
  void onAttach() override;
  void onDetach() override;
};

}  // namespace eng
