// Screen capture by the drawing systems: the current frame drawn again off screen and written as
// PNG, in the app's persistent data folder.
#pragma once
#include "platform/device/ScreenCapture.h"

namespace eng {

class FrameScreenCapture : public ScreenCapture {
 public:
  explicit FrameScreenCapture(Engine& engine);  // persistentDataPath() as it is now
  FrameScreenCapture(Engine& engine, std::filesystem::path dataDir);
  bool capture(const std::filesystem::path& path, float scale) override;

 private:
  Engine& engine_;
};

}  // namespace eng
