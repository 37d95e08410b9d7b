// The window's benchmark mode: the bench scene's bodies, the frame loop and the line of figures.
#include "Bench.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <numeric>

#include "platform/backend/sdl/DesktopWindow.h"
#include "platform/scene/GameObject.h"

namespace game::bench {
namespace {

// Fills a scene with a grid of bodies, drives the engine frame by frame and prints the timings as
// one line. The templates and the scene are loaded first, then placeBodies adds the instances, and
// run steps them and reads their final positions. Frames 0 to 119 run like the others but leave no
// sample, so start-up work stays out of the means and medians.
constexpr int kFirstMeasured = 120;
constexpr int kPerRow = 17;
constexpr float kStep = 0.02f;
constexpr float kHalfWidth = 2.8f, kHeight = 10;

double mean(const std::vector<double>& v) {
  return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// Takes the vector by value, so sorting leaves the caller's samples in frame order.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

// Wall-clock time counts from the same epoch in every process, so a launch moment taken by another
// program can be subtracted from it.
int64_t realtimeNs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t launchNs(int64_t fallbackNs) {
  const char* env = std::getenv("BENCH_T0_NS");
  return env && *env ? std::strtoll(env, nullptr, 10) : fallbackNs;
}

void prepareBodies(eng::Engine& engine) {
  engine.content().prototype("bench/circle");
  engine.content().prototype("bench/box");
}

std::vector<eng::GameObject*> placeBodies(eng::Engine& engine, int count) {
  const eng::GameObject& circle = engine.content().prototype("bench/circle");
  const eng::GameObject& box = engine.content().prototype("bench/box");
  std::vector<eng::GameObject*> bodies;
  for (int i = 0; i < count; ++i) {
    int row = i / kPerRow, column = i % kPerRow;
    // Body 18 falls in row 1, column 1: x is -2.6 + 0.31 + 0.155 = -2.135 and y is 0.51. The last
    // column of an odd row reaches x = 2.515, inside kHalfWidth.
    eng::Vec3 at{-2.6f + 0.31f * static_cast<float>(column) + (row % 2 ? 0.155f : 0.0f),
                 0.2f + 0.31f * static_cast<float>(row), 0};
    bodies.push_back(&engine.scene().instantiate(i % 2 == 0 ? circle : box, at, 0));
  }
  return bodies;
}

void run(eng::Engine& engine, int frames, int bodyCount, const std::vector<eng::GameObject*>& bodies, int64_t launch) {
  auto* window = engine.system<eng::DesktopWindow>();
  std::vector<double> frameMs, physMs, submitMs, presentMs;
  using clock = std::chrono::steady_clock;
  for (int frame = 0; frame < frames && !engine.quitRequested(); ++frame) {
    // Taken before the events are pumped, so a frame's time covers them as well as the engine's
    // work.
    auto start = clock::now();
    if (window && !window->pumpEvents()) break;
    engine.frame(kStep);
    if (frame < kFirstMeasured) continue;
    frameMs.push_back(eng::FrameTimes::msSince(start));
    const eng::FrameTimes& t = engine.frameTimes();
    physMs.push_back(t.physicsMs);
    submitMs.push_back(t.submitMs);
    presentMs.push_back(t.presentMs);
  }
  int escaped = 0;
  double ySum = 0;
  for (eng::GameObject* b : bodies) {
    eng::Vec3 p = b->transform().position();
    if (std::fabs(p.x) > kHalfWidth || p.y < 0 || p.y > kHeight) ++escaped;
    ySum += p.y;
  }
  // Zero means no frame was presented, and the line then shows 0 for the first frame.
  const int64_t firstPresent = engine.frameTimes().firstPresentNs;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss, the peak and not the current use, in kilobytes, hence the division by
  // 1024.
  std::printf(
      "engine=brivolt n=%d measured=%zu frame_ms_mean=%.3f frame_ms_median=%.3f phys_ms_mean=%.3f "
      "phys_ms_median=%.3f submit_ms_median=%.3f present_ms_median=%.3f first_frame_ms=%.1f rss_mb=%.1f "
      "escaped=%d ymean=%.3f\n",
      bodyCount, frameMs.size(), mean(frameMs), median(frameMs), mean(physMs), median(physMs), median(submitMs),
      median(presentMs), firstPresent ? static_cast<double>(firstPresent - launch) / 1e6 : 0.0,
      static_cast<double>(usage.ru_maxrss) / 1024, escaped,
      bodies.empty() ? 0.0 : ySum / static_cast<double>(bodies.size()));
  std::fflush(stdout);
}

}  // namespace game::bench
