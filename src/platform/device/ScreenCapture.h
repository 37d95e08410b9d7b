// Screen capture to a PNG file, and the persistent data folder captures are kept in.
#pragma once
#include <filesystem>

#include "platform/Engine.h"

namespace eng {

class ScreenCapture : public System {
 public:
  explicit ScreenCapture(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}
  // The app's persistent data folder.
  const std::filesystem::path& dataDir() const { return dataDir_; }
  // Asks for the current frame, drawn at `scale` times the screen size, as a PNG file at `path`.
  // False when the capture could not even be asked for.
  virtual bool capture(const std::filesystem::path& path, float scale) = 0;

 private:
  std::filesystem::path dataDir_;
};

// The current engine's screen capture, or nullptr when the host added none.
ScreenCapture* screenCapture();

}  // namespace eng
