// The frame loop: fixed steps of scaled time, then the frame's updates, then deferred work.
#include "platform/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/ObjectTaps.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/SpriteCatalog.h"
#include "platform/store/MemoryStore.h"

namespace eng {
namespace {
// Live engines, newest last: the newest is the current one.
std::vector<Engine*>& liveEngines() {
  static std::vector<Engine*> engines;
  return engines;
}
}  // namespace

Engine::Engine(std::filesystem::path contentDir, KeyValueStore* store, uint64_t seed)
    : ownStore_(store ? nullptr : std::make_unique<MemoryStore>()),
      store_(store ? store : ownStore_.get()),
      content_(std::move(contentDir)),
      scene_(std::make_unique<Scene>()),
      random_(seed) {
  time_.setFixedDeltaTime(content_.settingNumber("fixedStep", 0.02f));
  time_.setMaxStepsPerFrame(static_cast<int>(content_.settingNumber("maxStepsPerFrame", 8)));
  installPhysics(*this);
  installAnimation(*this);
  installAudio(*this, /*withDevice=*/false);
  installObjectTaps(*this);
  liveEngines().push_back(this);
  newest_ = this;
}

Engine::~Engine() {
  for (auto& s : systems_) s->sceneUnloading();
  scene_->destroyAll();
  scene_->flushDestroyed();
  // The systems serve the scene (the physics world is one of its parts), so they go first.
  systems_.clear();
  scene_.reset();
  std::erase(liveEngines(), this);
  newest_ = liveEngines().empty() ? nullptr : liveEngines().back();
}

const SpriteCatalog& Engine::sprites() {
  if (!sprites_) sprites_ = std::make_unique<SpriteCatalog>();
  return *sprites_;
}

void Engine::noEngine() { throw std::logic_error("no engine is running"); }

void Engine::loadSceneNow(int index) {
  std::string file = content_.sceneFile(index);
  if (sceneIndex_ >= 0) {
    for (auto& s : systems_) s->sceneUnloading();
    scene_->destroyAll();
    scene_->flushDestroyed();
    ++reloads_;
  }
  sceneIndex_ = index;
  content_.buildScene(file, *scene_);
}

void Engine::loadScene(int index) {
  if (onSceneLoadRequested && !onSceneLoadRequested(index)) return;
  pendingScene_ = index;
}

void Engine::applySceneLoad() {
  int index = std::exchange(pendingScene_, -1);
  loadSceneNow(index);
}

void Engine::frame(double realSeconds) {
  realSeconds = std::max(0.0, realSeconds);
  ++time_.frameCount_;
  time_.unscaledDeltaTime_ = static_cast<float>(realSeconds);
  time_.realtime_ += realSeconds;
  frameTimes_.physicsMs = frameTimes_.submitMs = frameTimes_.presentMs = 0;

  for (auto& s : systems_) s->beginFrame();

  double scaled = realSeconds * time_.timeScale_;
  time_.deltaTime_ = static_cast<float>(scaled);
  time_.time_ += scaled;
  time_.accumulator_ += scaled;

  const double step = time_.fixedDeltaTime_;
  int steps = 0;
  // A small tolerance keeps 0.02 s steps exact over frames that sum to it in floating point.
  while (time_.accumulator_ + 1e-9 >= step && steps < time_.maxStepsPerFrame_) {
    time_.accumulator_ -= step;
    time_.fixedTime_ += step;
    time_.inFixedStep_ = true;
    scene_->runStarts();
    scene_->fixedUpdate();
    for (auto& s : systems_) s->fixedStep(static_cast<float>(step));
    time_.inFixedStep_ = false;
    ++steps;
  }
  // A slow device does not spiral: time beyond the step cap is dropped.
  if (steps == time_.maxStepsPerFrame_ && time_.accumulator_ >= step) time_.accumulator_ = 0;

  scene_->runStarts();
  scene_->update();
  scene_->runSequences(time_.frameCount_, time_.time_, time_.realtime_);
  for (auto& s : systems_) s->lateUpdate(time_.deltaTime_);

  input_.endFrame();
  scene_->flushDestroyed();
  if (pendingScene_ >= 0) applySceneLoad();
  // What the frame stored lands as one commit (a game over's records all together, or none).
  store_->commit();
}

}  // namespace eng
