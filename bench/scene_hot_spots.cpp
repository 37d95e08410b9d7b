// The scene's own hot spots in a run, each on its own: world poses read and written through a chain
// of parents, the lookup of an object by its tag or name in a scene of a run's size, and, on a game in play,
// the run's state read off its scene, the camera's sweep for strays and the frame's look for
// behaviours to start.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/AutoPlayer.h"
#include "core/GameComponents.h"
#include "core/SimProbe.h"
#include "core/StraySweep.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/device/ScriptedRewardedVideos.h"
#include "platform/render/Rendering.h"
#include "platform/store/MemoryStore.h"

namespace {

// A part three levels down a turned, scaled chain, as the parts of an obstacle sit in a section.
struct Chain {
  eng::Engine engine{BRIVOLT_CONTENT_DIR};
  eng::GameObject* leaf = nullptr;
  Chain() {
    eng::GameObject* at = nullptr;
    for (int i = 0; i < 3; ++i) {
      at = &engine.scene().create("Link", at);
      at->transform().setLocalPosition({1.5f, 2, 0});
      at->transform().setLocalRotation(30.0f * static_cast<float>(i + 1));
      at->transform().setLocalScale({1.2f, 1.2f, 1});
    }
    leaf = at;
  }
};

// Read every frame by the physics write-back, the autoplayer's look and the camera's sweep.
void BM_WorldPositionThroughParents(benchmark::State& state) {
  eng::registerEngineComponents();
  Chain chain;
  for (auto _ : state) benchmark::DoNotOptimize(chain.leaf->transform().position());
}
BENCHMARK(BM_WorldPositionThroughParents);

// A root's axes, read each fixed step by obstacles that fly along them.
void BM_AxisOfARoot(benchmark::State& state) {
  eng::registerEngineComponents();
  Chain chain;
  const eng::Transform& root = chain.engine.scene().roots().front()->transform();
  for (auto _ : state) benchmark::DoNotOptimize(root.right());
}
BENCHMARK(BM_AxisOfARoot);

// Written by behaviours that move a part in world space.
void BM_SetWorldPositionThroughParents(benchmark::State& state) {
  eng::registerEngineComponents();
  Chain chain;
  float x = 0;
  for (auto _ : state) {
    chain.leaf->transform().setPosition({x, 3, 0});
    x += 0.001f;
  }
}
BENCHMARK(BM_SetWorldPositionThroughParents);

// A scene of a run's size: 20 sections of 7 parts, and the cookie last.
struct RunSizedScene {
  eng::Engine engine{BRIVOLT_CONTENT_DIR};
  eng::Scene& scene = engine.scene();
  RunSizedScene() {
    for (int i = 0; i < 20; ++i) {
      eng::GameObject& section = scene.create("Section");
      for (int k = 0; k < 7; ++k) scene.create("Part", &section).setTag("Obstacle");
    }
    scene.create("Cookie").setTag("Cookie");
  }
};

// The cookie and the shield are looked up by tag, and the camera by name, several times a frame;
// arg 1: an object is shown or hidden between lookups, as on a frame where something changes.
template <bool ByTag>
void BM_Find(benchmark::State& state) {
  eng::registerEngineComponents();
  RunSizedScene run;
  eng::GameObject& blinking = *run.scene.roots().front();
  const bool changing = state.range(0) != 0;
  for (auto _ : state) {
    if (changing) blinking.setActive(!blinking.activeSelf());
    benchmark::DoNotOptimize(ByTag ? run.scene.findWithTag("Cookie") : run.scene.find("Cookie"));
  }
}
BENCHMARK(BM_Find<true>)->Name("BM_FindWithTag")->Arg(0)->Arg(1);
BENCHMARK(BM_Find<false>)->Name("BM_FindByName")->Arg(0)->Arg(1);

// The game on the expert autoplayer, a minute into its first run.
struct GameInPlay {
  eng::MemoryStore store;
  std::unique_ptr<eng::Engine> engine;
  GameInPlay() {
    game::registerGameComponents();
    engine = std::make_unique<eng::Engine>(BRIVOLT_CONTENT_DIR, &store, 3);
    engine->addSystemFirst<game::AutoPlayer>().configure(game::AutoPlayer::Skill::Expert, 3);
    engine->addSystem<eng::ScriptedRewardedVideos>();
    eng::installRendering(*engine, true);
    engine->loadSceneNow(0);
    for (int i = 0; i < 60 * 60; ++i) engine->frame(1.0 / 60);
  }
};

// The state alone, as the autoplayer reads it every frame, against the whole description with its
// labels copied (what it read before).
void BM_RunState(benchmark::State& state) {
  GameInPlay game;
  state.SetLabel(game::runState());
  for (auto _ : state) {
    benchmark::DoNotOptimize(game::runState());
    benchmark::DoNotOptimize(game::levelShown());
  }
}
BENCHMARK(BM_RunState);

void BM_DescribeRun(benchmark::State& state) {
  GameInPlay game;
  state.SetLabel(game::runState());
  for (auto _ : state) benchmark::DoNotOptimize(game::describeRun());
}
BENCHMARK(BM_DescribeRun);

// The camera's look over the scene's roots for strays, every frame; the view here is wide enough that
// nothing is swept, so every frame costs the same.
void BM_StraySweep(benchmark::State& state) {
  GameInPlay game;
  game::StraySweep sweep;
  for (auto _ : state) sweep.sweep({-1e6f, -1e6f}, {1e6f, 1e6f});
}
BENCHMARK(BM_StraySweep);

// Run twice a frame (before the fixed steps and before the updates); on nearly every frame every
// behaviour has started already.
void BM_RunStarts(benchmark::State& state) {
  GameInPlay game;
  for (auto _ : state) {
    game.engine->scene().runStarts();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RunStarts);

}  // namespace

BENCHMARK_MAIN();
