// Game launch shared by the desktop window and the page.
#include "Launch.h"

#include "core/GameComponents.h"
#include "platform/EngineComponents.h"
#include "platform/log/Log.h"

namespace app {

// Builds an engine on the given content and store and starts it in scene 0, leaving it without a
// scene when the content lists none.
std::unique_ptr<eng::Engine> launchGame(const std::filesystem::path& contentDir, eng::KeyValueStore* store,
                                        uint64_t seed) {
  // A static local's initializer runs only on the first call, so later launches skip the
  // registration.
  static const bool registered = [] {
    eng::registerEngineComponents();
    game::registerGameComponents();
    return true;
  }();
  (void)registered;

  auto engine = std::make_unique<eng::Engine>(contentDir, store, seed);
  if (engine->content().sceneCount() > 0) {
    engine->loadSceneNow(0);
  } else {
    eng::log::warning("The content lists no scene to start with");
  }
  return engine;
}

}  // namespace app
