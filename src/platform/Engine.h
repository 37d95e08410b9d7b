// Engine: the scene, clocks, input, store, content and systems, and the one frame function.
#pragma once
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/Content.h"
#include "platform/device/AppHooks.h"
#include "platform/input/Input.h"
#include "platform/render/DebugLines.h"
#include "platform/scene/FastCast.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/FrameTimes.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

namespace eng {

// A subsystem driven by the frame loop (physics, drawing, interface input, animation, sound).
class System {
 public:
  virtual ~System() = default;
  // Before the frame's physics steps: input dispatch to controls and tapped objects.
  virtual void beginFrame() {}
  // After every FixedUpdate of a physics step.
  virtual void fixedStep(float /*dt*/) {}
  // After Update and the timed sequences of the frame.
  virtual void lateUpdate(float /*dt*/) {}
  // The current scene is about to be destroyed for a scene load.
  virtual void sceneUnloading() {}
};

class SpriteCatalog;

// The drawing surface in pixels, origin at the top-left corner, y downwards. The game is made for a
// phone held upright: on a surface wider than 9:16 it is shown in a centred 9:16 field the full
// height of the surface, and the sides are margins that hold nothing of the game; on a 9:16 or
// taller surface the field is the whole surface. Input positions are in surface pixels.
struct Screen {
  int width = 1080;
  int height = 1920;

  bool hasMargins() const { return static_cast<long>(width) * 16 > static_cast<long>(height) * 9; }
  // The field spans the whole height; its width and left edge in whole pixels.
  int fieldWidth() const { return hasMargins() ? std::min(width, std::max(1, (height * 9 + 8) / 16)) : width; }
  int fieldLeft() const { return (width - fieldWidth()) / 2; }
  bool inField(Vec2 p) const { return p.x >= fieldLeft() && p.x < fieldLeft() + fieldWidth(); }
};

class Engine {
 public:
  // `store` must outlive the engine; with none, the engine keeps its own in-memory store.
  explicit Engine(std::filesystem::path contentDir, KeyValueStore* store = nullptr, uint64_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine the game's code runs in (the most recently created one).
  static Engine& current() {
    if (!newest_) noEngine();
    return *newest_;
  }
  static bool exists() { return newest_ != nullptr; }

  Scene& scene() { return *scene_; }
  Time& time() { return time_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  Content& content() { return content_; }
  KeyValueStore& store() { return *store_; }
  Screen& screen() { return screen_; }
  // What the application around the game tells it (focus changes, the data folder).
  AppHooks& appHooks() { return appHooks_; }
  // The path overlay's lines (--show-paths).
  DebugLines& debugLines() { return debugLines_; }
  // Where the current (or last) frame's time went.
  FrameTimes& frameTimes() { return frameTimes_; }
  // The index of the baked art, read on first use.
  const SpriteCatalog& sprites();

  // Systems are owned by the engine and run in the order added.
  template <class S, class... A>
  S& addSystem(A&&... args) {
    auto s = std::make_unique<S>(std::forward<A>(args)...);
    S& ref = *s;
    systems_.push_back(std::move(s));
    return ref;
  }
  // A system that feeds input as a backend would, ahead of every system that reads it.
  template <class S, class... A>
  S& addSystemFirst(A&&... args) {
    auto s = std::make_unique<S>(std::forward<A>(args)...);
    S& ref = *s;
    systems_.insert(systems_.begin(), std::move(s));
    return ref;
  }
  template <class S>
  S* system() const {
    for (auto& s : systems_)
      if (auto* t = fastCast<S>(s.get())) return t;
    return nullptr;
  }

  // Loads scene `index` at once (the first scene of a launch); throws ContentError.
  void loadSceneNow(int index);
  // Asks for scene `index`; it is loaded at the end of the frame.
  void loadScene(int index);
  int sceneIndex() const { return sceneIndex_; }
  int reloads() const { return reloads_; }
  // Called when a scene load is asked for; return false to keep the current scene (sim `--until`).
  std::function<bool(int)> onSceneLoadRequested;

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Whether the application can close itself; a browser page cannot.
  bool canQuit() const { return canQuit_; }
  void setCanQuit(bool can) { canQuit_ = can; }

  // One frame of `realSeconds`: input dispatch, fixed steps, Update, sequences, late systems,
  // then deferred destroys and scene loads, then the store's commit of what the frame wrote.
  void frame(double realSeconds);

 private:
  // The newest live engine, kept beside the list of them: game code asks for it at nearly every
  // turn, and this way the question is answered inline.
  static inline Engine* newest_ = nullptr;
  [[noreturn]] static void noEngine();
  void applySceneLoad();

  std::unique_ptr<KeyValueStore> ownStore_;  // when no store was given
  KeyValueStore* store_ = nullptr;
  Content content_;
  std::unique_ptr<Scene> scene_;
  std::vector<std::unique_ptr<System>> systems_;
  Time time_;
  Random random_;
  Input input_;
  Screen screen_;
  AppHooks appHooks_;
  DebugLines debugLines_;
  FrameTimes frameTimes_;
  std::unique_ptr<SpriteCatalog> sprites_;
  int sceneIndex_ = -1;
  int pendingScene_ = -1;
  int reloads_ = 0;
  bool quitRequested_ = false;
  bool canQuit_ = true;
};

// Short forms for game code, on the current engine.
inline Engine& engine() { return Engine::current(); }
inline Scene& scene() { return Engine::current().scene(); }
inline Time& time() { return Engine::current().time(); }
inline Random& random() { return Engine::current().random(); }
inline Input& input() { return Engine::current().input(); }
inline KeyValueStore& store() { return Engine::current().store(); }

}  // namespace eng
