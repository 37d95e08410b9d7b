// brivolt: the game in a desktop window (portrait 9:16, resizable); the mouse is the finger.
//
//   brivolt [--data DIR] [--scene N] [--content DIR] [--autoplay] [--autoplay-skill idle|novice|expert]
//           [--show-paths] [--section POOL/NAME [--level N]] [--bench FRAMES [--bench-bodies N]]
//
// --autoplay lets the game play itself (an attract mode); the mouse still works. --autoplay-skill
// chooses the player: expert (the default) or novice, or idle, which only taps play.
// --show-paths draws every wave's path curve over the scene.
// --section plays one level section alone, over and over: each try ends when the cookie reaches the
// section's top or loses there, and the log says how it went. No records are written by it.
// --bench runs FRAMES frames as fast as they go (no vsync, no frame cap), one fixed step each, and
// prints one line of timings: of the bench scene with N bodies (--bench-bodies), else of the start
// screen. A bench keeps its records in a folder of its own, removed at exit.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "Bench.h"
#include "core/AutoPlayer.h"
#include "core/GameComponents.h"
#include "core/SectionRun.h"
#include "menus/FocusPause.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/desktop/DesktopDevices.h"
#include "platform/backend/sdl/DesktopWindow.h"
#include "platform/device/AppHooks.h"
#include "platform/device/PanelRewardedVideos.h"
#include "platform/log/Log.h"
#include "platform/render/ArtPages.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Rendering.h"
#include "platform/render/SpriteCatalog.h"
#include "platform/store/FileStore.h"

namespace {

struct Options {
  std::filesystem::path dataDir;
  std::filesystem::path contentDir = BRIVOLT_CONTENT_DIR;
  int scene = 0;
  bool autoplay = false;
  bool showPaths = false;
  std::string section;
  std::optional<int> level;
  int benchFrames = 0;
  std::optional<int> benchBodies;
  game::AutoPlayer::Skill skill = game::AutoPlayer::Skill::Expert;
};

int usage(const char* self) {
  std::fprintf(stderr,
               "usage: %s [--data DIR] [--scene N] [--content DIR] [--autoplay] [--autoplay-skill idle|novice|expert]\n"
               "          [--show-paths] [--section POOL/NAME [--level N]] [--bench FRAMES [--bench-bodies N]]\n",
               self);
  return 2;
}

// The whole of `text` as an integer; false for anything else ("", "2x", "one").
bool parseInteger(const char* text, int& out) {
  const char* end = text + std::strlen(text);
  auto [stop, error] = std::from_chars(text, end, out);
  return error == std::errc() && stop == end && stop != text;
}

// Where the bench scene is among the content's scenes.
int benchSceneIndex(const eng::Content& content) {
  for (size_t i = 0; i < content.sceneCount(); ++i)
    if (content.sceneFile(static_cast<int>(i)) == "scenes/bench.json") return static_cast<int>(i);
  throw std::runtime_error("the content has no scenes/bench.json among its scenes");
}

}  // namespace

int main(int argc, char** argv) {
  const int64_t launch = game::bench::launchNs(game::bench::realtimeNs());
  Options opt;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--autoplay") {
      opt.autoplay = true;
      continue;
    }
    if (a == "--show-paths") {
      opt.showPaths = true;
      continue;
    }
    if (i + 1 >= argc) return usage(argv[0]);
    if (a == "--data") {
      opt.dataDir = argv[++i];
    } else if (a == "--scene") {
      if (!parseInteger(argv[++i], opt.scene)) {
        std::fprintf(stderr, "%s: --scene takes a scene number, not \"%s\"\n", argv[0], argv[i]);
        return usage(argv[0]);
      }
    } else if (a == "--content") {
      opt.contentDir = argv[++i];
    } else if (a == "--section") {
      opt.section = argv[++i];
    } else if (a == "--level") {
      int level = 0;
      if (!parseInteger(argv[++i], level) || level < 1) {
        std::fprintf(stderr, "%s: --level takes a level number from 1, not \"%s\"\n", argv[0], argv[i]);
        return usage(argv[0]);
      }
      opt.level = level;
    } else if (a == "--bench") {
      if (!parseInteger(argv[++i], opt.benchFrames) || opt.benchFrames <= 120) {
        std::fprintf(stderr, "%s: --bench takes a number of frames over 120, not \"%s\"\n", argv[0], argv[i]);
        return usage(argv[0]);
      }
    } else if (a == "--bench-bodies") {
      int bodies = 0;
      if (!parseInteger(argv[++i], bodies) || bodies < 0) {
        std::fprintf(stderr, "%s: --bench-bodies takes a number of bodies from 0, not \"%s\"\n", argv[0], argv[i]);
        return usage(argv[0]);
      }
      opt.benchBodies = bodies;
    } else if (a == "--autoplay-skill") {
      auto skill = game::AutoPlayer::skillNamed(argv[++i]);
      if (!skill) {
        std::fprintf(stderr, "%s: --autoplay-skill takes idle, novice or expert\n", argv[0]);
        return usage(argv[0]);
      }
      opt.skill = *skill;
    } else {
      return usage(argv[0]);
    }
  }
  std::optional<game::SectionFile> section;
  if (!opt.section.empty()) {
    const std::vector<game::SectionFile> all = game::listSections(opt.contentDir);
    section = game::findSection(all, opt.section);
    if (!section) {
      std::fprintf(stderr, "%s: no section \"%s\"; close names:", argv[0], opt.section.c_str());
      for (const std::string& name : game::closeSectionNames(all, opt.section))
        std::fprintf(stderr, " %s", name.c_str());
      std::fprintf(stderr, "\n");
      return 2;
    }
  }
  if (opt.benchBodies && !opt.benchFrames) {
    std::fprintf(stderr, "%s: --bench-bodies goes with --bench\n", argv[0]);
    return usage(argv[0]);
  }
  const bool bench = opt.benchFrames > 0;
  if (bench) {
    std::string t = (std::filesystem::temp_directory_path() / "brivolt-bench-XXXXXX").string();
    if (!mkdtemp(t.data())) {
      std::fprintf(stderr, "%s: no folder for the bench's records\n", argv[0]);
      return 1;
    }
    opt.dataDir = t;
    eng::DesktopWindow::setVsync(false);
  }
  if (opt.dataDir.empty()) opt.dataDir = eng::defaultDataDir();

  int status = 0;
  try {
    game::registerGameComponents();
    eng::FileStore store(opt.dataDir);
    auto seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    eng::Engine engine(opt.contentDir, &store, seed);
    engine.appHooks().dataDir = opt.dataDir;
    // Losing the window (a call, another app) pauses a run that is under way, and hands what is
    // stored to the disk at once (the app may not come back).
    engine.appHooks().onFocusLost = [&store] {
      game::pauseRunningRun();
      store.commit();
    };
    engine.debugLines().setEnabled(opt.showPaths);
    if (!opt.benchBodies) eng::installAudio(engine);  // the sound device
    // Opening the window starts the graphics driver, most of a launch: the first scene is read and
    // built meanwhile on another thread, and the art it names decoded, so the first frame waits
    // for neither. Nothing else touches the engine until the window is open.
    const int firstScene = opt.benchBodies ? benchSceneIndex(engine.content()) : opt.scene;
    const std::string firstSceneFile = engine.content().sceneFile(firstScene);
    engine.sprites().art().setPrefetch(true);
    auto preparing = std::async(std::launch::async, [&engine, &firstSceneFile, benchBodies = opt.benchBodies] {
      engine.content().prepareScene(firstSceneFile);
      if (benchBodies) game::bench::prepareBodies(engine);
    });
    std::unique_ptr<eng::DesktopWindow::Surface> surface = eng::DesktopWindow::open();
    preparing.get();  // a content error surfaces here
    // The autoplay player feeds the pointer before anything reads it: world taps and controls.
    auto& autoplay = engine.addSystemFirst<game::AutoPlayer>();
    // The section's run starts before the autoplay player looks at the start screen.
    if (section) engine.addSystemFirst<game::SectionRun>(*section, opt.level).setReplay(true);
    autoplay.configure(opt.skill, seed);
    autoplay.setEnabled(opt.autoplay);
    engine.addSystem<eng::PanelRewardedVideos>();
    eng::installRendering(engine, std::move(surface));
    eng::installDesktopDevices(engine);
    eng::DesktopWindow* window = engine.system<eng::DesktopWindow>();
    if (!window || !window->isOpen()) throw std::runtime_error("no window");
    if (bench) {
      std::vector<eng::GameObject*> bodies;
      engine.loadSceneNow(firstScene);
      if (opt.benchBodies) bodies = game::bench::placeBodies(engine, *opt.benchBodies);
      game::bench::run(engine, opt.benchFrames, opt.benchBodies.value_or(0), bodies, launch);
      engine.quit();
    } else {
      engine.loadSceneNow(firstScene);
    }

    using clock = std::chrono::steady_clock;
    constexpr std::chrono::duration<double> kFrame(1.0 / 60);
    auto last = clock::now();
    while (window->pumpEvents() && !engine.quitRequested()) {
      auto now = clock::now();
      double dt = std::min(std::chrono::duration<double>(now - last).count(), 0.25);
      last = now;
      engine.frame(dt);
      // Without vsync (or with a slow one) the loop still keeps to 60 frames a second.
      auto spent = clock::now() - now;
      if (spent < kFrame) std::this_thread::sleep_for(kFrame - spent);
    }
  } catch (const std::exception& e) {
    eng::DesktopWindow::showFatalError(e.what());
    status = 1;
  }
  eng::DesktopWindow::shutdown();
  if (bench) {
    std::error_code ec;
    std::filesystem::remove_all(opt.dataDir, ec);
  }
  return status;
}
