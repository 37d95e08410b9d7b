// Cost of one engine frame with many live behaviours, and of placing and destroying templates.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Engine.h"
#include "platform/scene/Registry.h"

namespace {

// Times the engine on small content generated for the purpose. Each benchmark registers Spinner,
// writes a Content directory, opens an engine on it and loads scene 0 before its timed loop
// starts; registration comes first because the generated JSON names the class. Content is declared
// before the engine, so the engine is destroyed before its directory is deleted.
class Spinner : public eng::Behaviour {
 public:
  float speed = 90;
  void FixedUpdate() override { transform().rotate(speed * eng::time().deltaTime()); }
  void Update() override { transform().translate({0, 0.001f, 0}); }
};

struct Content {
  std::filesystem::path dir;
  explicit Content(int objects) {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string rather than
    // a literal.
    std::string t = (std::filesystem::temp_directory_path() / "brivolt-bench-XXXXXX").string();
    dir = mkdtemp(t.data());
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "templates");
    // The temporary stream closes at the end of the statement, so the file is complete before an
    // engine opens the directory.
    std::ofstream(dir / "settings.json") << R"({"scenes": ["scenes/a.json"], "fixedStep": 0.02})";
    std::string objs;
    for (int i = 0; i < objects; ++i)
      objs += std::string(i ? "," : "") +
              R"({"name": "S", "children": [{"name": "C", "components": [{"class": "Spinner"}]}]})";
    std::ofstream(dir / "scenes/a.json") << R"({"objects": [)" << objs << "]}";
    std::ofstream(dir / "templates/section.json")
        << R"({"name": "Section", "children": [{"name": "A", "components": [{"class": "Spinner"}]},)"
           R"({"name": "B", "children": [{"name": "C", "components": [{"class": "Spinner", "speed": 3}]}]}]})";
  }
  ~Content() { std::filesystem::remove_all(dir); }
};

void registerSpinner() { eng::Registry::instance().add<Spinner>("Spinner").field("speed", &Spinner::speed); }

void BM_Frame(benchmark::State& state) {
  registerSpinner();
  Content content(static_cast<int>(state.range(0)));
  eng::Engine engine(content.dir);
  engine.loadSceneNow(0);
  for (auto _ : state) engine.frame(1.0 / 60);
  // Counts one item per Spinner per frame; the plain parent objects are not counted.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(1000);

void BM_PlaceAndDestroyTemplate(benchmark::State& state) {
  registerSpinner();
  Content content(0);
  eng::Engine engine(content.dir);
  engine.loadSceneNow(0);
  eng::GameObject& proto = engine.content().prototype("section");
  for (auto _ : state) {
    eng::GameObject& copy = engine.scene().instantiate(proto, {0, 10, 0}, 0);
    engine.scene().destroy(&copy);
    // Flushed inside the loop, so that finishing the destruction is part of the measured cost.
    engine.scene().flushDestroyed();
  }
}
BENCHMARK(BM_PlaceAndDestroyTemplate);

}  // namespace

BENCHMARK_MAIN();
