// brivolt.js: the game in the browser. Each animation frame of the page runs one engine frame.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>

#include "../common/Launch.h"
#include "platform/backend/web/BrowserStore.h"
#include "platform/backend/web/ConsoleLog.h"
#include "platform/backend/web/WebStage.h"
#include "platform/lifecycle/AppVisibility.h"
#include "platform/log/Log.h"

namespace {

// The longest frame the engine is given: a tab brought back after a while must not jump the run ahead.
constexpr double kLongestFrame = 0.1;

struct Page {
  std::unique_ptr<eng::KeyValueStore> store;
  std::unique_ptr<eng::Engine> engine;
  eng::web::WebStage stage;
  double lastFrameMs = 0;
  unsigned frames = 0;
};

Page* g_page = nullptr;

void runFrame() {
  Page& page = *g_page;
  double now = emscripten_get_now();
  double seconds = page.lastFrameMs > 0 ? (now - page.lastFrameMs) / 1000.0 : 0.0;
  page.lastFrameMs = now;
  if (!eng::AppVisibility::visible()) return;

  if (page.engine) {
    try {
      page.engine->frame(std::clamp(seconds, 0.0, kLongestFrame));
    } catch (const std::exception& e) {
      // A fault in one frame should not take the page down with it; it is reported loudly.
      eng::log::error(std::string("Frame failed: ") + e.what());
    }
  }
  page.stage.frame();
  if (++page.frames == 1) eng::log::info("Frame loop running");
}

}  // namespace

extern "C" {

// Frames run since the page started (the page's tests watch it grow).
EMSCRIPTEN_KEEPALIVE unsigned brivolt_frame_count() { return g_page ? g_page->frames : 0; }

// The page calls this when it is hidden (0) or shown again (1); the game's AppVisibility listener
// pauses the run. Frames stop while hidden, and the first one back starts a fresh clock.
EMSCRIPTEN_KEEPALIVE void brivolt_page_visibility(int visible) {
  if (g_page) g_page->lastFrameMs = 0;
  eng::AppVisibility::report(visible != 0);
}

}  // extern "C"

int main() {
  eng::web::routeLogToConsole();
  g_page = new Page();
  g_page->store = eng::web::makeBrowserStore();
  eng::KeyValueStore::setCurrent(g_page->store.get());
  g_page->stage.open();
  try {
    auto seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    g_page->engine = app::launchGame("/content", g_page->store.get(), seed);
  } catch (const std::exception& e) {
    eng::log::error(std::string("The game could not start: ") + e.what());
  }
  // 0 frames per second: the browser's animation frames pace the loop.
  emscripten_set_main_loop(runFrame, 0, 1);
  return 0;
}
