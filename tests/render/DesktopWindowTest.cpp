// The desktop window: opens portrait, takes its pixel size as the screen, draws frames.
#include <gtest/gtest.h>

#include "platform/backend/sdl/DesktopWindow.h"
#include "platform/render/Camera.h"
#include "render/RenderTestSupport.h"

using namespace eng;

TEST(DesktopWindowTest, OpensPortraitAndDrawsFramesWithItsSizeAsTheScreen) {
  eng::registerEngineComponents();
  testing_support::TestContent content(std::string(R"({"objects": [)") + render_test::kCamera + R"(,
      {"components": [{"class": "SpriteRenderer", "sprite": "cookie"}]}]})");
  Engine engine(content.path());
  installRendering(engine, false);
  auto* window = engine.system<DesktopWindow>();
  ASSERT_NE(window, nullptr);
  if (!window->isOpen()) GTEST_SKIP() << "no video driver here";
  EXPECT_EQ(engine.screen().width * 16, engine.screen().height * 9) << "9:16";
  engine.loadSceneNow(0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(window->pumpEvents());
    engine.frame(1.0 / 60);
  }
  EXPECT_EQ(engine.time().frameCount(), 3);
}
