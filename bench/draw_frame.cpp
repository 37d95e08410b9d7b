// Cost of drawing a frame off screen and of the interface's per-frame layout and tap targeting.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Ui.h"

namespace {

// A camera, `sprites` world sprites and a canvas with `controls` buttons that carry labels.
struct Content {
  std::filesystem::path dir;
  // Writes a content folder holding settings and one scene, built as JSON text, which the
  // benchmarks then load as scene 0.
  Content(int sprites, int controls) {
    std::string t = (std::filesystem::temp_directory_path() / "brivolt-bench-XXXXXX").string();
    // mkdtemp fills in the X's in place, so it needs the writable string; each run gets a folder
    // of its own.
    dir = mkdtemp(t.data());
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "settings.json") << R"({"scenes": ["scenes/a.json"], "fixedStep": 0.02})";
    std::string objs = R"({"name": "Main Camera", "position": [0, 0, -10], "components": [{"class": "Camera"}]})";
    const char* art[] = {"cookie", "block", "gem", "spike", "ball"};
    // Nine sprites to a row, x from -2.4 to 2.4, rows stacked upwards: i = 10 lands at (-1.8,
    // -4.0). The leading comma is valid because the camera always comes first.
    for (int i = 0; i < sprites; ++i)
      objs += R"(, {"position": [)" + std::to_string((i % 9) * 0.6 - 2.4) + ", " + std::to_string((i / 9) * 0.5 - 4.5) +
              R"(], "components": [{"class": "SpriteRenderer", "sprite": ")" + art[i % 5] + R"("}]})";
    objs += R"(, {"name": "UI", "components": [{"class": "Canvas"}], "children": [)";
    // Controls are 120 high but only 20 apart, so neighbours overlap; the first takes no comma.
    for (int i = 0; i < controls; ++i)
      objs += std::string(i ? "," : "") + R"({"components": [{"class": "RectTransform", "anchoredPosition": [0, )" +
              std::to_string(i * 20 - 800) + R"(], "sizeDelta": [400, 120]}, {"class": "Image", "sprite": "ui/button"},
                {"class": "Button"}], "children": [{"components": [{"class": "RectTransform", "sizeDelta": [400, 120]},
                {"class": "Text", "text": "Label )" +
              std::to_string(i) + R"(", "fontSize": 50}]}]})";
    objs += "]}";
    std::ofstream(dir / "scenes/a.json") << R"({"objects": [)" << objs << "]}";
  }
  // The benchmarks declare Content before the engine, so the engine is destroyed before its folder
  // is removed.
  ~Content() { std::filesystem::remove_all(dir); }
};

// The interface stays at 20 controls, so the argument varies the sprites alone; setup falls
// outside the timed loop.
void BM_CaptureFrame(benchmark::State& state) {
  eng::registerEngineComponents();
  Content content(static_cast<int>(state.range(0)), 20);
  eng::Engine engine(content.dir);
  engine.screen() = {540, 960};
  engine.loadSceneNow(0);
  for (auto _ : state) benchmark::DoNotOptimize(eng::captureFrame(engine).width);
}
BENCHMARK(BM_CaptureFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_InterfaceFrame(benchmark::State& state) {
  eng::registerEngineComponents();
  Content content(0, static_cast<int>(state.range(0)));
  eng::Engine engine(content.dir);
  engine.screen() = {540, 960};
  eng::installRendering(engine, true);
  engine.loadSceneNow(0);
  // One iteration is two frames, a press at the centre of the 540x960 screen and its release.
  for (auto _ : state) {
    engine.input().press({270, 480});
    engine.frame(1.0 / 60);
    engine.input().release();
    engine.frame(1.0 / 60);
  }
  // Items are controls, so the rate counts each control once per press and release pair.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InterfaceFrame)->Arg(20)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
