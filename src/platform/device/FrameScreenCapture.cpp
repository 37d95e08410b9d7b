// Captures go through the drawing systems' screenshot.
#include "platform/device/FrameScreenCapture.h"

#include "platform/device/AppHooks.h"
#include "platform/render/Rendering.h"

namespace eng {

// Ties screen capture to one engine: the data folder is fixed at construction, and each capture
// passes engine, path and scale to saveScreenshot and returns its result.
FrameScreenCapture::FrameScreenCapture(Engine& engine) : FrameScreenCapture(engine, persistentDataPath()) {}

FrameScreenCapture::FrameScreenCapture(Engine& engine, std::filesystem::path dataDir)
    : ScreenCapture(std::move(dataDir)), engine_(engine) {}

bool FrameScreenCapture::capture(const std::filesystem::path& path, float scale) {
  return saveScreenshot(engine_, path, scale);
}

}  // namespace eng
