// The desktop window: shows every frame, and turns window events into the engine's input.
#pragma once
#include <memory>
#include <string>

#include "platform/Engine.h"

struct SDL_Renderer;
struct SDL_Window;

namespace eng {

class DesktopWindow : public System {
 public:
  // A window and its renderer opened before any engine shows frames in them. Opening them starts
  // the graphics driver, the longest part of a launch, so a program can load its first scene
  // meanwhile on another thread. Dropped unused, it closes again.
  class Surface {
   public:
    Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface();

   private:
    friend class DesktopWindow;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool videoStarted = false;
  };
  // A resizable, high-DPI window of `width`×`height` points. Touches no engine: it may be opened
  // while another thread loads content. Failing, it logs why (the window system then is not open).
  static std::unique_ptr<Surface> open(int width = 540, int height = 960);

  // The window system over a window opened here (open(width, height)) or before; the engine's
  // screen becomes the renderer's output size in pixels.
  DesktopWindow(Engine& engine, int width = 540, int height = 960);
  DesktopWindow(Engine& engine, std::unique_ptr<Surface> surface);
  ~DesktopWindow() override;

  bool isOpen() const;
  // Draws the frame and presents it (vsync).
  void lateUpdate(float dt) override;

  // Gives the window a drawing surface of `width`×`height` pixels, the engine's screen with it (in
  // the browser, the canvas in device pixels). Returns whether the size changed.
  bool fitTo(int width, int height);

  // Handles pending window events: mouse as the finger, keys, resizes, focus. Returns false once
  // the window was closed.
  bool pumpEvents();

  // Whether windows opened from now on wait for the display's refresh when presenting (on by default).
  static void setVsync(bool on);
  // Ends SDL for the whole program; called once by the application after its engine is gone.
  static void shutdown();
  // Tells a player who started the game from a desktop why it cannot run (a dialog where a display
  // is there; the log line is written either way).
  static void showFatalError(const std::string& message);

 private:
  void updateScreen();
  Vec2 toScreen(int windowX, int windowY) const;

  struct Impl;
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

// installRendering (not headless) with a window opened before: the interface input system and the
// window system over `surface`.
void installRendering(Engine& engine, std::unique_ptr<DesktopWindow::Surface> surface);

}  // namespace eng
