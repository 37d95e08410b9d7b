// The desktop window: shows every frame, and turns window events into the engine's input.
#pragma once
#include <memory>
#include <string>

#include "platform/Engine.h"

namespace eng {

class DesktopWindow : public System {
 public:
  // A resizable, high-DPI window of `width`×`height` points; the engine's screen becomes the
  // renderer's output size in pixels.
  DesktopWindow(Engine& engine, int width = 540, int height = 960);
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

}  // namespace eng
