// The desktop window: opens portrait, takes its pixel size as the screen, draws frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include <future>

#include "platform/backend/sdl/DesktopWindow.h"
#include "platform/render/Camera.h"
#include "render/RenderTestSupport.h"

using namespace eng;

// Opens a real SDL window, attaches it to an engine as its DesktopWindow system and checks that
// the window's pixels become the engine's screen. A test installs rendering, skips itself if no
// window could be opened, and only then loads the scene and alternates pumpEvents with frame. The
// last test opens the window's surface by itself while another thread prepares the scene, then
// hands the surface over to installRendering.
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

TEST(DesktopWindowTest, AWindowMadeWideShowsTheFieldInItsMiddle) {
  eng::registerEngineComponents();
  testing_support::TestContent content(std::string(R"({"objects": [)") + render_test::kCamera + "]}");
  Engine engine(content.path());
  installRendering(engine, false);
  auto* window = engine.system<DesktopWindow>();
  ASSERT_NE(window, nullptr);
  if (!window->isOpen()) GTEST_SKIP() << "no video driver here";
  engine.loadSceneNow(0);
  // A copy, because the engine's screen changes with the window and the old size is needed for
  // comparison.
  const Screen portrait = engine.screen();
  EXPECT_TRUE(window->fitTo(portrait.width * 2, portrait.height / 2));
  EXPECT_FALSE(window->fitTo(portrait.width * 2, portrait.height / 2)) << "already that size";
  window->pumpEvents();
  engine.frame(1.0 / 60);
  const Screen& wide = engine.screen();
  ASSERT_EQ(wide.width, portrait.width * 2) << "the window's pixels are the screen";
  EXPECT_TRUE(wide.hasMargins());
  // Twice the width and half the height: from 540×960 the window becomes 1080×480, whose field is
  // 480 × 9/16 = 270 wide, half of 540, and starts at (1080 - 270) / 2 = 405.
  EXPECT_EQ(wide.fieldWidth(), portrait.width / 2) << "9:16 of the height";
  EXPECT_EQ(wide.fieldLeft(), (wide.width - wide.fieldWidth()) / 2);
  EXPECT_NEAR(Camera::main()->worldToScreenPoint({0, 0, 0}).x, wide.width / 2.0f, 1) << "the camera in the middle";
}

TEST(DesktopWindowTest, AWindowOpenedWhileTheSceneIsBuiltElsewhereShowsItOrClosesUnused) {
  eng::registerEngineComponents();
  testing_support::TestContent content(std::string(R"({"objects": [)") + render_test::kCamera + R"(,
      {"name": "cookie", "components": [{"class": "SpriteRenderer", "sprite": "cookie"}]}]})");
  {
    // Dropped without an engine, the window ends video again.
    std::unique_ptr<DesktopWindow::Surface> unused = DesktopWindow::open();
  }
  // Checked before an engine exists, so nothing else keeps video running.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);

  Engine engine(content.path());
  const std::string file = engine.content().sceneFile(0);
  // The worker uses engine and file by reference, so both must outlive it.
  auto preparing = std::async(std::launch::async, [&] { engine.content().prepareScene(file); });
  std::unique_ptr<DesktopWindow::Surface> surface = DesktopWindow::open();
  // Waits for the worker and rethrows what it threw; the engine is not touched from this thread
  // until then.
  preparing.get();
  installRendering(engine, std::move(surface));
  auto* window = engine.system<DesktopWindow>();
  ASSERT_NE(window, nullptr);
  if (!window->isOpen()) GTEST_SKIP() << "no video driver here";
  EXPECT_EQ(engine.screen().width * 16, engine.screen().height * 9) << "9:16";
  engine.loadSceneNow(0);
  ASSERT_NE(engine.scene().find("cookie"), nullptr) << "the prepared scene is the one loaded";
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(window->pumpEvents());
    engine.frame(1.0 / 60);
  }
  EXPECT_EQ(engine.time().frameCount(), 3);
  EXPECT_GT(engine.frameTimes().firstPresentNs, 0) << "frames reach the window";
}
