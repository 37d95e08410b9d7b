// brivolt.js: the game in the browser. Each animation frame of the page runs one engine frame.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameComponents.h"
#include "core/GameManager.h"
#include "core/LevelsManager.h"
#include "core/SceneHelpers.h"
#include "core/SimProbe.h"
#include "menus/FocusPause.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/sdl/DesktopWindow.h"
#include "platform/backend/web/BrowserStore.h"
#include "platform/backend/web/ConsoleLog.h"
#include "platform/backend/web/WebDevices.h"
#include "platform/device/AppHooks.h"
#include "platform/device/Clipboard.h"
#include "platform/device/Http.h"
#include "platform/device/Network.h"
#include "platform/device/PanelRewardedVideos.h"
#include "platform/device/UrlOpener.h"
#include "platform/device/Vibration.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/CanvasSize.h"
#include "platform/render/Rendering.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Ui.h"
#include "services/GemRecord.h"
#include "services/StoredArrays.h"
#include "services/TimeManager.h"

namespace {

// Where the page's packed files are mounted (see app/web/CMakeLists.txt).
constexpr const char* kContentDir = "/content";
constexpr const char* kBakedDir = "/baked";
// The longest frame the engine is given: a tab brought back after a while must not jump the run ahead.
constexpr double kLongestFrame = 0.25;

struct Page {
  std::unique_ptr<eng::KeyValueStore> store;
  std::vector<std::shared_ptr<const eng::HttpRequest>> requests;  // GETs the page asked for
  std::unique_ptr<eng::Engine> engine;
  eng::DesktopWindow* window = nullptr;
  double lastFrameMs = 0;
  bool hidden = false;
  unsigned frames = 0;
};

Page* g_page = nullptr;

// The text handed to the page by the last describing call; valid until the next one.
const char* handOut(const eng::Json& j) {
  static std::string text;
  text = j.dump();
  return text.c_str();
}

// The canvas's drawing buffer follows its size on the page times the device pixel ratio (capped at
// what the game's design needs), checked every frame: a zoom or a move to another screen changes the
// ratio with no resize event, and the frame drawn right after it is then drawn at the new ratio.
// Returns whether the size changed.
bool fitCanvas(Page& page) {
  double cssWidth = 0, cssHeight = 0;
  if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS) return false;
  const eng::CanvasPixels size = eng::canvasPixels(cssWidth, cssHeight, emscripten_get_device_pixel_ratio());
  return page.window->fitTo(size.width, size.height);
}

void logCanvasSize(eng::Engine& engine) {
  const eng::Screen& screen = engine.screen();
  eng::log::info("Canvas " + std::to_string(screen.width) + "x" + std::to_string(screen.height) + " device pixels");
}

void runFrame() {
  Page& page = *g_page;
  if (page.hidden) return;
  double now = emscripten_get_now();
  double seconds = page.lastFrameMs > 0 ? (now - page.lastFrameMs) / 1000.0 : 0.0;
  page.lastFrameMs = now;

  if (page.engine) {
    try {
      if (fitCanvas(page)) logCanvasSize(*page.engine);
      page.window->pumpEvents();
      page.engine->frame(std::clamp(seconds, 0.0, kLongestFrame));
    } catch (const std::exception& e) {
      // One failing frame must not end the page; it is reported loudly instead.
      eng::log::error(std::string("Frame failed: ") + e.what());
    }
  }
  if (++page.frames == 1) eng::log::info("Frame loop running");
}

void startGame(Page& page) {
  game::registerGameComponents();
  auto seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  page.engine = std::make_unique<eng::Engine>(kContentDir, page.store.get(), seed);
  page.engine->appHooks().dataDir = "/data";  // screenshots and captures; progress lives in the browser store
  // A hidden page or a window losing focus pauses a run under way.
  page.engine->appHooks().onFocusLost = game::pauseRunningRun;
  page.engine->setCanQuit(false);  // a page cannot close itself
  // The sound device is opened here, before the first frame, so the page's first tap can start it.
  eng::installAudio(*page.engine);
  // Rewarded videos play as the game's own video panel, as on the desktop.
  page.engine->addSystem<eng::PanelRewardedVideos>();
  eng::installRendering(*page.engine, false);
  eng::web::installWebDevices(*page.engine);
  page.window = page.engine->system<eng::DesktopWindow>();
  if (!page.window || !page.window->isOpen()) throw std::runtime_error("the canvas cannot be drawn on");
  fitCanvas(page);
  logCanvasSize(*page.engine);
  if (page.engine->content().sceneCount() > 0) {
    page.engine->loadSceneNow(0);
  } else {
    eng::log::warning("The content lists no scene to start with");
  }
}

}  // namespace

extern "C" {

// Frames run since the page started (the page's tests watch it grow).
EMSCRIPTEN_KEEPALIVE unsigned brivolt_frame_count() { return g_page ? g_page->frames : 0; }

// The page calls this when it is hidden (0) or shown again (1). Hidden, the finger is lifted, the
// game hears it as a focus loss (its run pauses) and no frames run; shown, the clock starts afresh.
EMSCRIPTEN_KEEPALIVE void brivolt_page_visibility(int visible) {
  if (!g_page) return;
  Page& page = *g_page;
  bool hidden = visible == 0;
  if (hidden == page.hidden) return;
  page.hidden = hidden;
  page.lastFrameMs = 0;
  if (!hidden || !page.engine) return;
  page.engine->input().release();
  if (eng::appHooks().onFocusLost) eng::appHooks().onFocusLost();
  // No frame may come while hidden (the page may be closed): what is stored is written now.
  page.store->commit();
}

// The run as the headless runner's summary reports it: {"state", "score", "level", "gems",
// "timeScale", "frames", "reloads"}; "screen": the engine's screen [width, height] and "field": the
// game's field on it [left, width], in pixels; "shield": the shield's place on the canvas as
// fractions of its size; "contest": whether the contest banner is shown; "summary": the last run's card on the start
// screen, {"score", "best"}, while it is shown (the page's tests read the game through it).
EMSCRIPTEN_KEEPALIVE const char* brivolt_describe() {
  if (!g_page || !g_page->engine) return handOut({{"state", "none"}});
  eng::Engine& engine = *g_page->engine;
  game::SimState s = game::describeRun();
  eng::Json j = {{"state", s.state},
                 {"score", s.score},
                 {"level", s.level},
                 {"gems", s.gems},
                 {"timeScale", engine.time().timeScale()},
                 {"frames", g_page->frames},
                 {"reloads", engine.reloads()}};
  const eng::Screen& screen = engine.screen();
  j["screen"] = {screen.width, screen.height};
  j["field"] = {screen.fieldLeft(), screen.fieldWidth()};
  eng::GameObject* shield = engine.scene().findWithTag("handle");
  eng::Camera* camera = eng::Camera::main();
  if (shield && camera && screen.width > 0 && screen.height > 0) {
    eng::Vec3 at = camera->worldToScreenPoint(shield->transform().position());
    j["shield"] = {at.x / static_cast<float>(screen.width), at.y / static_cast<float>(screen.height)};
  }
  if (auto* dates = engine.scene().findObjectOfType<game::TimeManager>())
    j["contest"] = game::shown(dates->contestPanel);
  if (game::GameManager* hub = game::GameManager::gm.get(); hub && hub->lm && game::shown(hub->lm->txt_score))
    j["summary"] = {{"score", game::textOf(hub->lm->txt_sc)}, {"best", game::textOf(hub->lm->txt_bestSc)}};
  return handOut(j);
}

// Where the first shown, clickable control bound to `op` ("PauseGame", "shareAll") is:
// {"found": true, "x", "y"} as fractions of the canvas, or {"found": false}.
EMSCRIPTEN_KEEPALIVE const char* brivolt_find_control(const char* op) {
  if (!g_page || !g_page->engine || !op) return handOut({{"found", false}});
  auto found = eng::ui::findControl(op);
  const eng::Screen& screen = g_page->engine->screen();
  if (!found || screen.width <= 0 || screen.height <= 0) return handOut({{"found", false}});
  return handOut({{"found", true},
                  {"x", found->center.x / static_cast<float>(screen.width)},
                  {"y", found->center.y / static_cast<float>(screen.height)}});
}

// What the store keeps of the player's progress: {"best", "score", "gems"} (the gem balance read
// from its record without writing one).
EMSCRIPTEN_KEEPALIVE const char* brivolt_progress() {
  if (!g_page || !g_page->store) return handOut(eng::Json::object());
  eng::KeyValueStore& store = *g_page->store;
  return handOut(
      {{"best", store.getInt("BestScore")},
       {"score", store.getInt("score")},
       {"gems", game::gem_record::decodeBalance(game::StoredArrays::LoadInts(store, game::gem_record::kKey))}});
}

// The device services as the game reaches them, for the page's tests: 1 when the URL opener took
// `url`, the reachability service's answer, 1 when the clipboard took `text`; a buzz of `ms`.
EMSCRIPTEN_KEEPALIVE int brivolt_open_url(const char* url) { return url && eng::openUrl(url) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int brivolt_network_reachable() { return eng::networkReachable() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int brivolt_copy_text(const char* text) {
  eng::Clipboard* clipboard = eng::clipboard();
  return clipboard && text && clipboard->setText(text) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void brivolt_vibrate(int ms) { eng::vibrate({ms}); }

// Starts a GET of `url` with the game's HTTP client, given `timeoutSeconds` in all when above 0
// (the "httpTimeoutSeconds" setting otherwise); returns its number for brivolt_http_reply, or -1.
// The page's tests reach the network through it the way the game's own requests do.
EMSCRIPTEN_KEEPALIVE int brivolt_http_get(const char* url, double timeoutSeconds) {
  eng::HttpClient* client = g_page && g_page->engine ? g_page->engine->system<eng::HttpClient>() : nullptr;
  if (!client || !url) return -1;
  const double usual = client->timeoutSeconds();
  if (timeoutSeconds > 0) client->setTimeoutSeconds(timeoutSeconds);
  g_page->requests.push_back(client->get(url));
  client->setTimeoutSeconds(usual);
  return static_cast<int>(g_page->requests.size()) - 1;
}

// {"done": false} until the GET has been handed back at the start of a frame, then
// {"done": true, "status", "body", "error"}.
EMSCRIPTEN_KEEPALIVE const char* brivolt_http_reply(int id) {
  if (!g_page || id < 0 || static_cast<size_t>(id) >= g_page->requests.size()) return handOut({{"done", false}});
  const eng::HttpRequest& request = *g_page->requests[static_cast<size_t>(id)];
  if (!request.done()) return handOut({{"done", false}});
  const eng::HttpReply& r = request.reply();
  return handOut({{"done", true}, {"status", r.status}, {"body", r.body}, {"error", r.error}});
}

}  // extern "C"

int main() {
  eng::web::routeLogToConsole();
  setenv("BRIVOLT_BAKED_DIR", kBakedDir, 1);
  g_page = new Page();
  g_page->store = eng::web::makeBrowserStore();
  try {
    startGame(*g_page);
  } catch (const std::exception& e) {
    eng::log::error(std::string("The game could not start: ") + e.what());
    g_page->engine.reset();
  }
  // 0 frames per second: the browser's animation frames pace the loop.
  emscripten_set_main_loop(runFrame, 0, 1);
  return 0;
}
