// The one set of application hooks.
#include "platform/device/AppHooks.h"

#include "platform/store/FileStore.h"

namespace eng {

AppHooks& appHooks() {
  static AppHooks hooks;
  return hooks;
}

std::filesystem::path persistentDataPath() {
  const AppHooks& h = appHooks();
  return h.dataDir.empty() ? defaultDataDir() : h.dataDir;
}

}  // namespace eng
