// The --show-paths overlay: each wave's curve drawn in its path colour over the scene.
#include <gtest/gtest.h>

#include "core/GameComponents.h"
#include "platform/render/DebugLines.h"
#include "render/RenderTestSupport.h"

using eng::Color;

namespace {

// A wave whose two markers make a vertical line through the middle of a 180×320 screen.
std::string sceneWithWave() {
  return std::string(R"({"objects": [)") + render_test::kCamera + R"(,
      {"name": "Top", "id": "top", "position": [0, 3]}, {"name": "Bottom", "id": "bottom", "position": [0, -3]},
      {"name": "W", "components": [{"class": "Wave", "pathPoints": ["#top", "#bottom"], "pathColor": [0, 1, 0, 1], "Loop": true}]}]})";
}

TEST(PathOverlay, DrawsEachWavesCurveInItsColourOnlyWhenAskedFor) {
  game::registerGameComponents();
  const Color green{0, 1, 0, 1}, black{0, 0, 0, 1};
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown);
    render_test::SmallEngine e(sceneWithWave());
    e.engine->debugLines().setEnabled(shown);
    e.engine->frame(0.02);
    eng::Pixels px = eng::captureFrame(*e.engine);
    // On the line (screen middle, a third of the way down) and well off it.
    EXPECT_TRUE(render_test::near(px.at(90, 110), shown ? green : black)) << render_test::describe(px.at(90, 110));
    EXPECT_TRUE(render_test::near(px.at(40, 110), black));
    EXPECT_TRUE(render_test::near(px.at(90, 300), black)) << "beyond the last marker";
  }
}

}  // namespace
