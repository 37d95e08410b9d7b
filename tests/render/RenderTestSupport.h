// Shared helpers for drawing tests: a small headless engine, colour checks and taps.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/render/Rendering.h"
#include "support/TestContent.h"

namespace render_test {

// A headless engine on a 180×320 screen with scene 0 loaded and the interface input installed.
struct SmallEngine {
  explicit SmallEngine(const std::string& scene, int width = 180, int height = 320, const std::string& settings = "")
      : content(scene, "", settings) {
    eng::registerEngineComponents();
    engine = std::make_unique<eng::Engine>(content.path());
    engine->screen() = {width, height};
    eng::installRendering(*engine, true);
    engine->loadSceneNow(0);
  }
  testing_support::TestContent content;
  std::unique_ptr<eng::Engine> engine;

  void tap(eng::Vec2 at) { tap(at, at); }
  void tap(eng::Vec2 pressAt, eng::Vec2 releaseAt) {
    engine->input().press(pressAt);
    engine->frame(0.02);
    engine->input().move(releaseAt);
    engine->input().release();
    engine->frame(0.02);
  }
};

inline bool near(eng::Color a, eng::Color b, float tolerance = 0.03f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

inline std::string describe(eng::Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A camera at the origin showing 10 world units of height on a 9:16 screen, on a black background.
inline const char* kCamera =
    R"({"name": "Main Camera", "position": [0, 0, -10],
        "components": [{"class": "Camera", "orthographicSize": 5, "background": [0, 0, 0, 1]}]})";

}  // namespace render_test
