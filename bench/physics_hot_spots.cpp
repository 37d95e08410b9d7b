// The physics world's own work around a step, in the shapes the game gives it: kinematic shots moved
// by their transforms among resting walls and triggers (the overlap pass Box2D leaves to the engine),
// and bodies on objects under parents that stay put (poses to and from bodies through parents).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "BenchContent.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/physics/Physics.h"

namespace {

std::filesystem::path contentFolder() {
  static std::filesystem::path dir = bench::emptySceneContent("brivolt-physics-hot-spots", R"({"objects": []})");
  return dir;
}

// A course of resting colliders without bodies (walls, and one trigger in five), crossed by N shots:
// solid kinematic circles that their behaviour moves by the transform every frame, as turrets' are.
void BM_ShotsAcrossACourse(benchmark::State& state) {
  eng::registerEngineComponents();
  eng::Engine engine(contentFolder());
  engine.loadSceneNow(0);
  for (int i = 0; i < 60; ++i) {
    eng::GameObject& o = engine.scene().create("Wall");
    o.transform().setPosition({static_cast<float>(i % 6) * 1.8f - 4.5f, static_cast<float>(i / 6) * 2.5f});
    auto* box = o.addComponent<eng::BoxCollider2D>();
    box->setSize({0.6f, 0.3f});
    box->setTrigger(i % 5 == 0);
  }
  std::vector<eng::Transform*> shots;
  for (int i = 0; i < state.range(0); ++i) {
    eng::GameObject& o = engine.scene().create("Shot");
    o.transform().setPosition({-6, static_cast<float>(i) * 1.6f + 0.4f});
    o.addComponent<eng::Rigidbody2D>()->setBodyType(eng::BodyType::Kinematic);
    o.addComponent<eng::CircleCollider2D>()->setRadius(0.1f);
    shots.push_back(&o.transform());
  }
  engine.frame(0.02);
  for (auto _ : state) {
    for (eng::Transform* t : shots) {
      eng::Vec3 p = t->position();
      t->setPosition({p.x > 6 ? -6 : p.x + 0.15f, p.y, 0});
    }
    engine.frame(0.02);
  }
}
BENCHMARK(BM_ShotsAcrossACourse)->Arg(15)->Unit(benchmark::kMicrosecond);

// N sections, each holding two kinematic bodies (mines on their arms) that stand still, while one
// section is carried along every frame.
void BM_BodiesUnderStillSections(benchmark::State& state) {
  eng::registerEngineComponents();
  eng::Engine engine(contentFolder());
  engine.loadSceneNow(0);
  std::vector<eng::GameObject*> sections;
  for (int i = 0; i < state.range(0); ++i) {
    eng::GameObject& section = engine.scene().create("Section");
    section.transform().setPosition({0, static_cast<float>(i) * 3});
    for (float x : {-1.5f, 1.5f}) {
      eng::GameObject& arm = engine.scene().create("Arm", &section);
      arm.transform().setLocalPosition({x, 0, 0});
      eng::GameObject& mine = engine.scene().create("Mine", &arm);
      mine.addComponent<eng::Rigidbody2D>()->setBodyType(eng::BodyType::Kinematic);
      mine.addComponent<eng::CircleCollider2D>()->setRadius(0.3f);
    }
    sections.push_back(&section);
  }
  engine.frame(0.02);
  float y = 0;
  for (auto _ : state) {
    y = y > 1 ? 0 : y + 0.01f;
    sections.front()->transform().setPosition({0, y});
    engine.frame(0.02);
  }
}
BENCHMARK(BM_BodiesUnderStillSections)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
