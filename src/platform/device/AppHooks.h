// What the application around the game tells it: focus changes and the persistent data folder.
#pragma once
#include <filesystem>
#include <functional>

namespace eng {

struct AppHooks {
  // Called when the window loses focus or is minimised (the game pauses its run). A behaviour
  // that sets it clears it again in OnDestroy.
  std::function<void()> onFocusLost;
  // The persistent data folder (the store's folder); set by the application.
  std::filesystem::path dataDir;
};

// The current engine's.
AppHooks& appHooks();

// The persistent data folder: appHooks().dataDir, or the desktop default when the app set none.
std::filesystem::path persistentDataPath();

}  // namespace eng
