// The capped capture.
#include "platform/backend/web/WebScreenCapture.h"

#include <algorithm>

namespace eng::web {

// Caps the scale by the screen's longer side, then leaves the capture to the base class: at 2560
// pixels, a requested 2 becomes 0.8.
bool WebScreenCapture::capture(const std::filesystem::path& path, float scale) {
  const Screen& screen = Engine::current().screen();
  const int side = std::max(screen.width, screen.height);
  if (side > 0) scale = std::min(scale, static_cast<float>(kLargestSide) / static_cast<float>(side));
  return FrameScreenCapture::capture(path, scale);
}

}  // namespace eng::web
