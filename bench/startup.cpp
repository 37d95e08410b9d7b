// What a launch does before its first frame, each measured on its own: the first scene read and built
// (a second thread does it while the window opens), and what the first HTTP request costs the frame
// that makes it (libcurl is loaded by the client's own thread).
#include <benchmark/benchmark.h>

#include <memory>

#include "core/GameComponents.h"
#include "platform/Engine.h"
#include "platform/backend/desktop/CurlHttpClient.h"

namespace {

// The start screen's scene file and every template it names, from the files to prepared objects.
void BM_PrepareStartScene(benchmark::State& state) {
  game::registerGameComponents();
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<eng::Engine>(BRIVOLT_CONTENT_DIR);
    const std::string file = engine->content().sceneFile(0);
    state.ResumeTiming();
    engine->content().prepareScene(file);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PrepareStartScene)->Unit(benchmark::kMillisecond);

// The first request of the process: the caller's part only (libcurl is not loaded yet). Once per
// process, so one iteration.
void BM_FirstHttpRequestToItsCaller(benchmark::State& state) {
  for (auto _ : state) {
    auto client = std::make_unique<eng::CurlHttpClient>();
    benchmark::DoNotOptimize(client->get("http://127.0.0.1:9/"));
    state.PauseTiming();
    client.reset();  // waits for the thread, which may still be loading libcurl
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstHttpRequestToItsCaller)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
