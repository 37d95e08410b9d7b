// One fixed step of the engine with N awake bodies against one bare Box2D step of the same bodies,
// so the engine's own cost reads as the ratio of the two.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchContent.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/physics/Physics.h"
#include "platform/time/Random.h"

namespace {

// The same scene for both: a closed arena without gravity, N bouncing frictionless boxes that keep
// running into each other and the walls. Sleeping is off on both sides: slow collisions lose energy,
// and the two worlds (not bit for bit the same) put different numbers of bodies to sleep over a run,
// so the ratio compared unequal work.
constexpr float kStep = 0.02f;
constexpr float kBox = 0.5f;
constexpr float kArenaHalf = 13;

struct Placement {
  eng::Vec2 position, velocity;
};

std::vector<Placement> placements(int n) {
  eng::Random random(7);
  std::vector<Placement> out;
  int perRow = static_cast<int>(2 * kArenaHalf) - 2;
  for (int i = 0; i < n; ++i) {
    eng::Vec2 p{-kArenaHalf + 1.5f + static_cast<float>(i % perRow),
                -kArenaHalf + 1.5f + static_cast<float>(i / perRow)};
    out.push_back({p, {random.range(-3.0f, 3.0f), random.range(-3.0f, 3.0f)}});
  }
  return out;
}

struct Wall {
  eng::Vec2 centre, size;
};
const Wall kWalls[] = {{{0, -kArenaHalf}, {2 * kArenaHalf, 1}},
                       {{0, kArenaHalf}, {2 * kArenaHalf, 1}},
                       {{-kArenaHalf, 0}, {1, 2 * kArenaHalf}},
                       {{kArenaHalf, 0}, {1, 2 * kArenaHalf}}};

std::filesystem::path contentFolder() {
  static std::filesystem::path dir =
      bench::emptySceneContent("brivolt-physics-bench", R"({"sleeping": false, "objects": []})");
  return dir;
}

void EngineStep(benchmark::State& state) {
  eng::registerEngineComponents();
  eng::Engine engine(contentFolder());
  engine.loadSceneNow(0);
  for (const Wall& w : kWalls) {
    eng::GameObject& o = engine.scene().create("Wall");
    o.transform().setPosition(w.centre);
    o.addComponent<eng::BoxCollider2D>()->setSize(w.size);
  }
  std::vector<eng::Rigidbody2D*> bodies;
  for (const Placement& p : placements(static_cast<int>(state.range(0)))) {
    eng::GameObject& o = engine.scene().create("Box");
    o.transform().setPosition(p.position);
    auto* box = o.addComponent<eng::BoxCollider2D>();
    box->setSize({kBox, kBox});
    box->setFriction(0);
    box->setBounciness(1);
    auto* body = o.addComponent<eng::Rigidbody2D>();
    body->setAngularDrag(0);
    body->setVelocity(p.velocity);
    bodies.push_back(body);
  }
  engine.frame(kStep);
  for (auto _ : state) engine.frame(kStep);
  int awake = 0;
  for (auto* b : bodies) awake += b->isAwake();
  state.counters["awake"] = awake;
}

void Box2DStep(benchmark::State& state) {
  b2World world(b2Vec2(0, 0));
  world.SetAllowSleeping(false);
  for (const Wall& w : kWalls) {
    b2BodyDef def;
    def.position.Set(w.centre.x, w.centre.y);
    b2PolygonShape shape;
    shape.SetAsBox(w.size.x / 2, w.size.y / 2);
    world.CreateBody(&def)->CreateFixture(&shape, 0);
  }
  std::vector<b2Body*> bodies;
  for (const Placement& p : placements(static_cast<int>(state.range(0)))) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(p.position.x, p.position.y);
    def.linearVelocity.Set(p.velocity.x, p.velocity.y);
    b2PolygonShape shape;
    shape.SetAsBox(kBox / 2, kBox / 2);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1 / (kBox * kBox);  // mass 1, as the engine's bodies have
    fixture.friction = 0;
    fixture.restitution = 1;
    b2Body* body = world.CreateBody(&def);
    body->CreateFixture(&fixture);
    bodies.push_back(body);
  }
  world.Step(kStep, 8, 3);
  for (auto _ : state) world.Step(kStep, 8, 3);
  int awake = 0;
  for (auto* b : bodies) awake += b->IsAwake();
  state.counters["awake"] = awake;
}

// Five repetitions each: the ratio is taken of the medians, steadier on a busy machine than one run.
BENCHMARK(EngineStep)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(Box2DStep)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Prints the usual table, then engine time / Box2D time (medians of the repetitions) for each body count.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median" || r.error_occurred) continue;
      times_[r.run_name.function_name][r.run_name.args] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (auto& [args, engine] : times_["EngineStep"]) {
      auto it = times_["Box2DStep"].find(args);
      if (it == times_["Box2DStep"].end() || it->second.real <= 0 || it->second.cpu <= 0) continue;
      std::printf("engine / Box2D with %s bodies (medians of 5): %.3f (CPU time: %.3f)\n", args.c_str(),
                  engine.real / it->second.real, engine.cpu / it->second.cpu);
    }
  }

 private:
  // Wall clock, and the thread's CPU time: on a busy machine the wall clock also counts the time the
  // step waited for a core.
  struct Times {
    double real = 0, cpu = 0;
  };
  std::map<std::string, std::map<std::string, Times>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // The repetitions of both run interleaved in a random order, so that a change of machine load
  // during the run weighs on both sides of the ratio alike.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  argc = static_cast<int>(args.size());
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
