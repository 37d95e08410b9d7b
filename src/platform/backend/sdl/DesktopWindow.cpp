// The desktop window over SDL: drawing each frame, mouse and keys as the game's input.
#include "platform/backend/sdl/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <thread>
#define BRIVOLT_PRELOAD_GL_DRIVER 1
#endif

#include "platform/backend/sdl/SceneDrawer.h"
#include "platform/device/AppHooks.h"
#include "platform/log/Log.h"
#include "platform/render/ArtPages.h"
#include "platform/render/SpriteCatalog.h"

namespace eng {

namespace {
#ifdef __EMSCRIPTEN__
// The page's canvas is sized by the program itself, in device pixels (fitTo): SDL's own scaling by
// the device pixel ratio keeps the ratio it started with and misses a zoom or a move to another
// screen, so it is left off, and so is its resizing to the canvas's CSS size.
constexpr Uint32 kWindowFlags = 0;
#else
constexpr Uint32 kWindowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
#ifdef BRIVOLT_PRELOAD_GL_DRIVER
// Mesa's software rasteriser: its driver library (with LLVM behind it) takes 20-30 ms to map and
// relocate, on the thread that makes the first GL context. Loaded on another thread while SDL
// connects to the display, it is already there when the renderer asks for it. Only where GL will
// draw on a display (not SDL's dummy or off-screen video) and that driver is the one it will use:
// forced (LIBGL_ALWAYS_SOFTWARE), or no GPU render node to use.
bool softwareGl() {
  const char* video = std::getenv("SDL_VIDEODRIVER");
  if (video && (std::string(video) == "dummy" || std::string(video) == "offscreen")) return false;
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
  const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (forced && *forced && std::string(forced) != "0" && std::string(forced) != "false") return true;
  return access("/dev/dri", F_OK) != 0;
}

void loadSoftwareGlDriver() {
  // SDL and Mesa load these again by the same names; the loader hands back what is loaded.
  if (!dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL)) return;
  void* vendor = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
  link_map* map = nullptr;
  if (!vendor || dlinfo(vendor, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return;
  // Mesa keeps its drivers in dri/ beside itself, unless told otherwise.
  std::string dir;
  if (const char* path = std::getenv("LIBGL_DRIVERS_PATH"); path && *path) {
    dir = std::string(path).substr(0, std::string(path).find(':'));
  } else {
    dir = map->l_name;
    dir = dir.substr(0, dir.rfind('/') + 1) + "dri";
  }
  dlopen((dir + "/swrast_dri.so").c_str(), RTLD_NOW | RTLD_LOCAL);
}
#endif

}  // namespace

DesktopWindow::Surface::~Surface() {
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

struct DesktopWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<sdl::SceneDrawer> drawer;
};

std::unique_ptr<DesktopWindow::Surface> DesktopWindow::open(int width, int height) {
  auto s = std::make_unique<Surface>();
#ifdef BRIVOLT_PRELOAD_GL_DRIVER
  std::thread driver;
  if (softwareGl()) driver = std::thread(loadSoftwareGlDriver);
  struct Join {
    std::thread& t;
    ~Join() {
      if (t.joinable()) t.join();
    }
  } join{driver};
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::error(std::string("no video: ") + SDL_GetError());
    return s;
  }
  s->videoStarted = true;
#ifdef BRIVOLT_PRELOAD_GL_DRIVER
  if (driver.joinable()) driver.join();  // the window loads libGL: after the thread, not beside it
#endif
  s->window = SDL_CreateWindow("Brivolt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, kWindowFlags);
  if (!s->window) {
    log::error(std::string("the window cannot be opened: ") + SDL_GetError());
    return s;
  }
  s->renderer = SDL_CreateRenderer(s->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!s->renderer) s->renderer = SDL_CreateRenderer(s->window, -1, SDL_RENDERER_SOFTWARE);
  if (!s->renderer) log::error(std::string("no renderer for the window: ") + SDL_GetError());
  return s;
}

DesktopWindow::DesktopWindow(Engine& engine, int width, int height) : DesktopWindow(engine, open(width, height)) {}

DesktopWindow::DesktopWindow(Engine& engine, std::unique_ptr<Surface> surface)
    : engine_(engine), impl_(std::make_unique<Impl>()) {
  // The window system owns the window from here on, and ends video with it.
  if (!surface || !surface->videoStarted) return;
  surface->videoStarted = false;
  impl_->window = std::exchange(surface->window, nullptr);
  impl_->renderer = std::exchange(surface->renderer, nullptr);
  if (!impl_->renderer) return;
  impl_->drawer = std::make_unique<sdl::SceneDrawer>(impl_->renderer, /*lasting=*/true);
  // What content names from now on is decoded ahead of the frame that first draws it.
  engine_.sprites().art().setPrefetch(true);
  updateScreen();
}

DesktopWindow::~DesktopWindow() {
  impl_->drawer.reset();
  if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  if (impl_->window || impl_->renderer) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DesktopWindow::isOpen() const { return impl_->renderer != nullptr; }

void DesktopWindow::updateScreen() {
  if (!impl_->renderer) return;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(impl_->renderer, &w, &h) == 0 && w > 0 && h > 0) engine_.screen() = {w, h};
}

bool DesktopWindow::fitTo(int width, int height) {
  if (!impl_->renderer || width <= 0 || height <= 0) return false;
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  if (w == width && h == height) return false;
  SDL_SetWindowSize(impl_->window, width, height);
  updateScreen();
  return true;
}

Vec2 DesktopWindow::toScreen(int windowX, int windowY) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  const Screen& s = engine_.screen();
  return {static_cast<float>(windowX) * s.width / std::max(1, ww),
          static_cast<float>(windowY) * s.height / std::max(1, wh)};
}

void DesktopWindow::lateUpdate(float) {
  if (!impl_->drawer) return;
  updateScreen();
  FrameTimes& times = engine_.frameTimes();
  auto start = std::chrono::steady_clock::now();
  impl_->drawer->draw(engine_, 1);
  times.submitMs = FrameTimes::msSince(start);
  start = std::chrono::steady_clock::now();
  SDL_RenderPresent(impl_->renderer);
  times.presentMs = FrameTimes::msSince(start);
  if (times.firstPresentNs == 0) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    times.firstPresentNs = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
  }
}

void DesktopWindow::setVsync(bool on) { SDL_SetHint(SDL_HINT_RENDER_VSYNC, on ? "1" : "0"); }

void DesktopWindow::shutdown() { SDL_Quit(); }

void DesktopWindow::showFatalError(const std::string& message) {
  log::error(message);
  // Without a video driver (no display) the dialog call just fails; the log line stays.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Brivolt cannot start", message.c_str(), nullptr);
}

bool DesktopWindow::pumpEvents() {
  Input& in = engine_.input();
  SDL_Event ev;
  bool open = true;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT) in.press(toScreen(ev.button.x, ev.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT) {
          in.move(toScreen(ev.button.x, ev.button.y));
          in.release();
        }
        break;
      case SDL_MOUSEMOTION:
        in.move(toScreen(ev.motion.x, ev.motion.y));
        break;
      case SDL_KEYDOWN: {
        if (ev.key.repeat) break;
        // The phone's back key reads as escape, as on the desktop.
        std::string name = ev.key.keysym.sym == SDLK_AC_BACK ? "escape" : SDL_GetKeyName(ev.key.keysym.sym);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (!name.empty()) in.pressKey(name);
        break;
      }
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateScreen();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            in.release();
            if (engine_.appHooks().onFocusLost) engine_.appHooks().onFocusLost();
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
  return open;
}

}  // namespace eng
