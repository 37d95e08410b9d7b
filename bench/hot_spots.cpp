// The spots a profile of the game once found hot, each measured on its own: finding a component by
// kind, the interface layout of a frame where nothing moved, the world's sprites turned into draw calls,
// an atlas page decoded, and the reload of the game's start screen.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "core/GameComponents.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/backend/sdl/SceneDrawer.h"
#include "platform/physics/Physics.h"
#include "platform/render/ArtPages.h"
#include "platform/render/Camera.h"
#include "platform/render/Rendering.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteCatalog.h"
#include "platform/ui/Ui.h"

namespace {

// An object with the usual handful of components.
eng::GameObject& thingWithComponents(eng::Engine& engine) {
  eng::GameObject& o = engine.scene().create("Thing");
  o.addComponent<eng::SpriteRenderer>();
  o.addComponent<eng::Rigidbody2D>();
  o.addComponent<eng::BoxCollider2D>();
  o.addComponent<eng::CircleCollider2D>();
  return o;
}

// Asked for a component it does not have (the common case of a scene walk) and for one it has.
void BM_GetComponent(benchmark::State& state) {
  eng::registerEngineComponents();
  eng::Engine engine(BRIVOLT_CONTENT_DIR);
  eng::GameObject& o = thingWithComponents(engine);
  for (auto _ : state) {
    benchmark::DoNotOptimize(o.getComponent<eng::Canvas>());
    benchmark::DoNotOptimize(o.getComponent<eng::Collider2D>());
  }
}
BENCHMARK(BM_GetComponent);

// The same questions through dynamic_cast, as the lookups were made before.
void BM_GetComponentByDynamicCast(benchmark::State& state) {
  eng::registerEngineComponents();
  eng::Engine engine(BRIVOLT_CONTENT_DIR);
  eng::GameObject& o = thingWithComponents(engine);
  auto find = [&]<class T>() -> T* {
    for (auto& c : o.components())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  };
  for (auto _ : state) {
    benchmark::DoNotOptimize(find.operator()<eng::Canvas>());
    benchmark::DoNotOptimize(find.operator()<eng::Collider2D>());
  }
}
BENCHMARK(BM_GetComponentByDynamicCast);

// The game's start screen: the layout asked for three times a frame (input, systems, drawing) while
// nothing in the interface moves.
void BM_LayoutOfAStillInterface(benchmark::State& state) {
  game::registerGameComponents();
  eng::Engine engine(BRIVOLT_CONTENT_DIR);
  engine.loadSceneNow(0);
  engine.frame(1.0 / 60);
  for (auto _ : state)
    for (int i = 0; i < 3; ++i) eng::ui::layout(engine.scene(), engine.screen());
}
BENCHMARK(BM_LayoutOfAStillInterface)->Unit(benchmark::kMicrosecond);

// The bench scene on a 540x960 screen with `bodies` bodies placed as the bench places them, one frame run.
void loadBenchBodies(eng::Engine& engine, int bodies) {
  engine.screen() = {540, 960};
  for (size_t i = 0; i < engine.content().sceneCount(); ++i)
    if (engine.content().sceneFile(static_cast<int>(i)) == "scenes/bench.json")
      engine.loadSceneNow(static_cast<int>(i));
  const eng::GameObject& circle = engine.content().prototype("bench/circle");
  const eng::GameObject& box = engine.content().prototype("bench/box");
  for (int i = 0; i < bodies; ++i)
    engine.scene().instantiate(
        i % 2 ? box : circle,
        {-2.6f + 0.31f * static_cast<float>(i % 17), 0.2f + 0.31f * static_cast<float>(i / 17), 0}, 0);
  engine.frame(0.02);
}

// The bench scene's N bodies drawn off screen (the software renderer): the walk, the sort and the
// batches, and the renderer's own work on them.
void BM_DrawBenchBodies(benchmark::State& state) {
  eng::registerEngineComponents();
  eng::Engine engine(BRIVOLT_CONTENT_DIR);
  loadBenchBodies(engine, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(eng::captureFrame(engine).width);
}
BENCHMARK(BM_DrawBenchBodies)->Arg(500)->Unit(benchmark::kMillisecond);

// The same bodies handed to the renderer frame after frame by one drawer, as a window's: the list of
// renderers, the sort and the batches, onto a one-pixel target that clips the filling away (the
// software renderer's own work per triangle remains, and is most of the figure).
void BM_SubmitBenchBodies(benchmark::State& state) {
  eng::registerEngineComponents();
  eng::Engine engine(BRIVOLT_CONTENT_DIR);
  loadBenchBodies(engine, static_cast<int>(state.range(0)));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  {
    eng::sdl::SceneDrawer drawer(renderer, true);
    for (auto _ : state) {
      drawer.draw(engine, 1);
      SDL_RenderFlush(renderer);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_SubmitBenchBodies)->Arg(500)->Unit(benchmark::kMicrosecond);

// One atlas page decoded from its file (each page in turn).
void BM_DecodeAtlasPage(benchmark::State& state) {
  eng::registerEngineComponents();
  eng::Engine engine(BRIVOLT_CONTENT_DIR);
  const auto& pages = engine.sprites().pages();
  size_t next = 0;
  for (auto _ : state) benchmark::DoNotOptimize(eng::decodePageImage(pages[next++ % pages.size()]).w);
  state.counters["pages"] = static_cast<double>(pages.size());
}
BENCHMARK(BM_DecodeAtlasPage)->Unit(benchmark::kMillisecond);

// The reload after a run: the start screen destroyed and built again, and its first frame.
void BM_ReloadStartScreen(benchmark::State& state) {
  game::registerGameComponents();
  eng::Engine engine(BRIVOLT_CONTENT_DIR);
  engine.loadSceneNow(0);
  engine.frame(1.0 / 60);
  for (auto _ : state) {
    engine.loadSceneNow(0);
    engine.frame(1.0 / 60);
  }
}
BENCHMARK(BM_ReloadStartScreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
