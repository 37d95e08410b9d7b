// Camera conversions between world, viewport and screen, with the screen size of the engine.
#include "platform/render/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/Engine.h"

namespace eng {
namespace {

// Converts points between world, viewport and screen, and picks a scene's main camera. Cameras
// list themselves with their scene while attached, and mainIn searches that list. Screen
// conversions go by way of the viewport and read the engine's current screen, whose sides are
// raised to at least 1 here so that no division meets a zero height.
Screen currentScreen() {
  Screen s = Engine::exists() ? Engine::current().screen() : Screen{};
  s.width = std::max(1, s.width);
  s.height = std::max(1, s.height);
  return s;
}

}  // namespace

void Camera::onAttach() { gameObject().scene()->attached<Camera>().push_back(this); }

void Camera::onDetach() { std::erase(gameObject().scene()->attached<Camera>(), this); }

Camera* Camera::main() { return Engine::exists() ? mainIn(Engine::current().scene()) : nullptr; }

Camera* Camera::mainIn(const Scene& scene) {
  Camera* first = nullptr;
  for (Camera* c : scene.attached<Camera>()) {
    if (!c->isLive()) continue;
    // The name wins at once, even over live cameras earlier in the list.
    if (c->gameObject().name() == "Main Camera") return c;
    if (!first) first = c;
  }
  return first;
}

float Camera::aspect() const {
  Screen s = currentScreen();
  return static_cast<float>(s.fieldWidth()) / static_cast<float>(s.height);
}

float Camera::pixelsPerUnit() const {
  // With orthographicSize 5 the half width is 2.8125, so a field 1080 pixels wide gives 192 pixels
  // per unit.
  return static_cast<float>(currentScreen().fieldWidth()) / (2 * std::max(halfWidth(), 1e-6f));
}

Vec3 Camera::viewportToWorldPoint(Vec3 v) const {
  Vec3 c = transform().position();
  return {c.x + (v.x - 0.5f) * 2 * halfWidth(), c.y + (v.y - 0.5f) * 2 * halfHeight(), c.z + v.z};
}

Vec3 Camera::worldToViewportPoint(Vec3 w) const {
  Vec3 c = transform().position();
  float hw = std::max(halfWidth(), 1e-6f), hh = std::max(halfHeight(), 1e-6f);
  return {(w.x - c.x) / (2 * hw) + 0.5f, (w.y - c.y) / (2 * hh) + 0.5f, w.z - c.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 s) const {
  Screen sc = currentScreen();
  const float left = static_cast<float>(sc.fieldLeft()), width = static_cast<float>(sc.fieldWidth());
  // Screen y runs down and viewport y up: 480 on a screen 1920 high becomes 0.75.
  return viewportToWorldPoint({(s.x - left) / width, 1 - s.y / sc.height, s.z});
}

Camera::ToScreen Camera::toScreen() const {
  Screen sc = currentScreen();
  // A snapshot: later changes to the camera or screen do not reach it.
  return {transform().position(),
          std::max(halfWidth(), 1e-6f),
          std::max(halfHeight(), 1e-6f),
          static_cast<float>(sc.fieldLeft()),
          static_cast<float>(sc.fieldWidth()),
          static_cast<float>(sc.height)};
}

Vec3 Camera::worldToScreenPoint(Vec3 w) const { return toScreen()(w); }

}  // namespace eng
