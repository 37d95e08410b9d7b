// Reaching the current engine's screen capture.
#include "platform/device/ScreenCapture.h"

namespace eng {

ScreenCapture* screenCapture() { return Engine::exists() ? Engine::current().system<ScreenCapture>() : nullptr; }

}  // namespace eng
