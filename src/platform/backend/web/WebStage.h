// The page's canvas and sound output through SDL, until the engine's drawing and sound systems take them over.
#pragma once
#include <memory>

namespace eng::web {

class WebStage {
 public:
  WebStage();
  ~WebStage();
  WebStage(const WebStage&) = delete;
  WebStage& operator=(const WebStage&) = delete;

  // Opens a window on the page's canvas at its CSS size (SDL draws it in device pixels) and a sound
  // output that plays once the page lets it. False, with a log line, when either is refused.
  bool open();
  // Handles SDL's queued events and presents one frame of the background colour.
  void frame();

 private:
  struct Devices;
  std::unique_ptr<Devices> devices_;
};

}  // namespace eng::web
