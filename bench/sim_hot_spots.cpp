// The headless runner's hot spots, on the game played by the expert autoplayer well into a run: a
// whole frame (the physics of what the climb left behind included), the autoplayer's look at the
// course, the autoplayer's choice of what to do, and the interface layout while world objects come
// and go and after one label moves.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "core/AutoPlayer.h"
#include "core/AutoPlayerPlan.h"
#include "core/AutoPlayerSight.h"
#include "core/GameComponents.h"
#include "core/SimProbe.h"
#include "platform/Engine.h"
#include "platform/device/ScriptedRewardedVideos.h"
#include "platform/render/Rendering.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Ui.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr uint64_t kSeed = 3;

// The game on the expert autoplayer, played for `seconds` from launch; on this seed its first run
// goes on for minutes.
struct PlayedGame {
  eng::MemoryStore store;
  std::unique_ptr<eng::Engine> engine;

  explicit PlayedGame(double seconds) {
    game::registerGameComponents();
    engine = std::make_unique<eng::Engine>(BRIVOLT_CONTENT_DIR, &store, kSeed);
    engine->addSystemFirst<game::AutoPlayer>().configure(game::AutoPlayer::Skill::Expert, kSeed);
    engine->addSystem<eng::ScriptedRewardedVideos>();
    eng::installRendering(*engine, true);
    engine->loadSceneNow(0);
    frames(static_cast<long>(seconds / kFrame));
  }
  void frames(long n) {
    for (long i = 0; i < n; ++i) engine->frame(kFrame);
  }
};

// One frame of the run, from two and a half minutes in on: strays left far below the view cost their
// physics and the autoplayer's look at them until they are swept away.
void BM_AutoplayedFrame(benchmark::State& state) {
  PlayedGame game(150);
  state.counters["level"] = std::stoi(game::describeRun().level);
  state.SetLabel(game::describeRun().state);
  for (auto _ : state) game.engine->frame(kFrame);
}
BENCHMARK(BM_AutoplayedFrame)->Unit(benchmark::kMicrosecond);

// The autoplayer's glimpse of the course a minute into the run.
void BM_LookAtTheCourse(benchmark::State& state) {
  PlayedGame game(60);
  game::Eyes eyes;
  const int level = std::stoi(game::describeRun().level);
  for (auto _ : state) benchmark::DoNotOptimize(eyes.look(game.engine->time().realtime(), level).things.size());
}
BENCHMARK(BM_LookAtTheCourse)->Unit(benchmark::kMicrosecond);

// The same glimpse by eyes that have not looked yet, as after any change of the tree's shape (a
// shot fired, a section placed: about one frame in twenty): the scene is indexed again first.
void BM_LookAfterTheTreeChanged(benchmark::State& state) {
  PlayedGame game(60);
  const int level = std::stoi(game::describeRun().level);
  for (auto _ : state) benchmark::DoNotOptimize(game::Eyes{}.look(game.engine->time().realtime(), level).things.size());
}
BENCHMARK(BM_LookAfterTheTreeChanged)->Unit(benchmark::kMicrosecond);

// The expert's choice of goal a minute or so into the run, from the last second of glimpses, acting on the
// one its reaction delay old: every thing's course judged from the glimpses before.
void BM_ChooseAGoal(benchmark::State& state) {
  PlayedGame game(60);
  const game::AutoPlayer::Limits limits = game::AutoPlayer::limitsOf(game::AutoPlayer::Skill::Expert);
  constexpr size_t kSeen = 60;
  const size_t at = kSeen - 1 - static_cast<size_t>(limits.reactionSeconds / kFrame);
  // Played on until the glimpse acted on shows a few things (most of the climb shows one or two).
  game::Glimpses seen;
  game::Eyes eyes;
  for (int i = 0; i < 3600 && (seen.size() < kSeen || seen[at].things.size() < 4); ++i) {
    game.frames(1);
    eyes.look(seen.push(), game.engine->time().realtime(), std::stoi(game::describeRun().level));
    if (seen.size() > kSeen) seen.pop_front();
  }
  const game::Glimpse& g = seen[at];
  const std::set<std::uint64_t> tapped;
  const game::Situation situation{seen,
                                  at,
                                  static_cast<float>(seen.back().time - g.time),
                                  limits.widthsPerSecond * 2 * g.halfWidth,
                                  g.shield - g.cookie,
                                  g.shield - g.cookie,
                                  0,
                                  true,
                                  tapped,
                                  0,
                                  0};
  state.counters["things"] = static_cast<double>(g.things.size());
  state.counters["level"] = std::stoi(game::describeRun().level);
  for (auto _ : state) benchmark::DoNotOptimize(game::choose(situation).at);
}
BENCHMARK(BM_ChooseAGoal)->Unit(benchmark::kMicrosecond);

// A world object arriving and leaving, with the interface laid out after each (as a fountain's ball
// or a turret's shot comes and goes every few frames): the layout has nothing to do.
void BM_LayoutWhileWorldObjectsComeAndGo(benchmark::State& state) {
  PlayedGame game(20);
  eng::Engine& e = *game.engine;
  for (auto _ : state) {
    e.scene().destroy(&e.scene().create("Stray"));
    eng::ui::layout(e.scene(), e.screen());
    e.scene().flushDestroyed();
    eng::ui::layout(e.scene(), e.screen());
  }
}
BENCHMARK(BM_LayoutWhileWorldObjectsComeAndGo)->Unit(benchmark::kMicrosecond);

// One object of the in-run labels moved (as a gem icon or a floating text moves every frame of its
// flight), then the interface laid out: only the canvas it is under is placed again, not the
// screens of the menus and the collection.
void BM_LayoutAfterALabelMoves(benchmark::State& state) {
  PlayedGame game(20);
  eng::Engine& e = *game.engine;
  eng::GameObject* label = e.scene().find("GameHub/GameplayUI")->child(0);
  const eng::Vec3 home = label->transform().localPosition();
  float step = 1;
  for (auto _ : state) {
    step = -step;
    label->transform().setLocalPosition({home.x + step, home.y, home.z});
    eng::ui::layout(e.scene(), e.screen());
  }
}
BENCHMARK(BM_LayoutAfterALabelMoves)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
