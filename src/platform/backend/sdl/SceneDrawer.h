// Draws an engine's scene with an SDL renderer: world sprites through the main camera, then canvases.
#pragma once
#include <memory>

struct SDL_Renderer;

namespace eng {

class Engine;

namespace sdl {

class SceneDrawer {
 public:
  // Textures are made for `renderer` on first use and freed with the drawer. A `lasting` drawer (a
  // window's) frees the decoded art once its texture holds it; a passing one (a capture) keeps it
  // decoded for the next.
  explicit SceneDrawer(SDL_Renderer* renderer, bool lasting = false);
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  // One frame of `engine` onto the renderer's target, `scale` output pixels per screen pixel.
  void draw(Engine& engine, float scale);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sdl
}  // namespace eng
