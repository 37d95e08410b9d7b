// Reaching the current engine's clipboard.
#include "platform/device/Clipboard.h"

namespace eng {

Clipboard* clipboard() { return Engine::exists() ? Engine::current().system<Clipboard>() : nullptr; }

}  // namespace eng
