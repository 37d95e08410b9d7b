// Where one frame's wall-clock time went, filled in by the systems doing the work (benchmarks read it).
#pragma once
#include <chrono>
#include <cstdint>

namespace eng {

struct FrameTimes {
  double physicsMs = 0;  // the physics world's steps
  double submitMs = 0;   // turning the scene into draw calls
  double presentMs = 0;  // handing the drawn frame to the screen
  // When the window first showed a frame (CLOCK_REALTIME nanoseconds); 0 until then.
  int64_t firstPresentNs = 0;

  static double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
};

}  // namespace eng
