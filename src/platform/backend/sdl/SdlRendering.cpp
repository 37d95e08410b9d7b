// Drawing without a window: installing the drawing systems, off-screen frame capture, PNG screenshots.
#include <SDL.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstring>

#include "platform/Engine.h"
#include "platform/backend/sdl/DesktopWindow.h"
#include "platform/backend/sdl/SceneDrawer.h"
#include "platform/device/AppHooks.h"
#include "platform/log/Log.h"
#include "platform/render/Rendering.h"
#include "platform/ui/UiInputSystem.h"

namespace eng {

// Captures a frame by drawing the engine's scene with a software renderer into a memory surface,
// then copying the pixels out as tightly packed RGBA bytes. captureScreenshot builds the path and
// calls saveScreenshot, which calls captureFrame and writes the result as a PNG. A failed capture
// travels up as zero-sized Pixels, then as false, then as an empty path. The installers add
// UiInputSystem and, unless headless, a DesktopWindow.
Color Pixels::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

// ---- Installing, capturing, screenshots ----

void installRendering(Engine& engine, bool headless) {
  engine.addSystem<UiInputSystem>(engine);
  if (!headless) engine.addSystem<DesktopWindow>(engine);
}

void installRendering(Engine& engine, std::unique_ptr<DesktopWindow::Surface> surface) {
  engine.addSystem<UiInputSystem>(engine);
  engine.addSystem<DesktopWindow>(engine, std::move(surface));
}

Pixels captureFrame(Engine& engine, float scale) {
  Pixels out;
  // Zero, negative and NaN scales all fall back to 1.
  scale = scale > 0 ? scale : 1;
  int w = std::max(1, static_cast<int>(std::lround(engine.screen().width * scale)));
  int h = std::max(1, static_cast<int>(std::lround(engine.screen().height * scale)));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log::error(std::string("no surface for a capture: ") + SDL_GetError());
    return out;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    log::error(std::string("no renderer for a capture: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    return out;
  }
  {
    // The inner block destroys the drawer, and with it its textures, while their renderer still
    // exists.
    sdl::SceneDrawer drawer(renderer);
    // The scale is taken back from the rounded width: 333 pixels at 0.5 round to 167, so the scene
    // is drawn at 167/333, about 0.5015, to fill the image's width.
    drawer.draw(engine, static_cast<float>(w) / std::max(1, engine.screen().width));
    // SDL may batch draw calls; flushing makes them reach the surface before its pixels are
    // copied.
    SDL_RenderFlush(renderer);
  }
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<size_t>(w) * h * 4);
  SDL_LockSurface(surface);
  // Rows are copied one by one because the surface's pitch may be larger than w * 4.
  for (int y = 0; y < h; ++y)
    std::memcpy(&out.rgba[static_cast<size_t>(y) * w * 4], static_cast<uint8_t*>(surface->pixels) + y * surface->pitch,
                static_cast<size_t>(w) * 4);
  SDL_UnlockSurface(surface);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return out;
}

bool saveScreenshot(Engine& engine, const std::filesystem::path& path, float scale) {
  Pixels px = captureFrame(engine, scale);
  // A finished capture is at least 1 pixel wide, so zero means it failed and has been logged.
  if (px.width == 0) return false;
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // Captures are opaque, whatever the background's alpha.
  for (size_t i = 3; i < px.rgba.size(); i += 4) px.rgba[i] = 255;
  if (!stbi_write_png(path.string().c_str(), px.width, px.height, 4, px.rgba.data(), px.width * 4)) {
    log::error("screenshot " + path.string() + " cannot be written");
    return false;
  }
  return true;
}

std::filesystem::path captureScreenshot(const std::string& name, float scale) {
  std::filesystem::path file = persistentDataPath() / name;
  return saveScreenshot(Engine::current(), file, scale) ? file : std::filesystem::path();
}

}  // namespace eng
