// Reaching the current engine's share sheet.
#include "platform/device/ShareSheet.h"

namespace eng {

ShareSheet* shareSheet() { return Engine::exists() ? Engine::current().system<ShareSheet>() : nullptr; }

}  // namespace eng
