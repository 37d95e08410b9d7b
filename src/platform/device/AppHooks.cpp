// The application hooks of the current engine.
#include "platform/device/AppHooks.h"

#include "platform/Engine.h"
#include "platform/store/FileStore.h"

namespace eng {

AppHooks& appHooks() { return Engine::current().appHooks(); }

std::filesystem::path persistentDataPath() {
  const AppHooks& h = appHooks();
  return h.dataDir.empty() ? defaultDataDir() : h.dataDir;
}

}  // namespace eng
