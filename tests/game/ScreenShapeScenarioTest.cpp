// The game on screens of every shape: the same playfield and side edges, the start screen's things
// where a phone shows them, and on a wide screen a finger in the margins beside the field.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/SimProbe.h"
#include "platform/render/Camera.h"
#include "platform/ui/Ui.h"
#include "support/Launch.h"

using testing_support::Launch;

namespace {

// The game launched on a screen of `w`×`h` pixels.
std::function<void(eng::Engine&)> onScreen(int w, int h) {
  return [w, h](eng::Engine& engine) { engine.screen() = {w, h}; };
}

// Where `object` is drawn, as fractions of the field's width and the screen's height.
eng::Vec2 inField(Launch& game, const std::string& object) {
  const eng::Screen& s = game.engine().screen();
  eng::Vec3 at = eng::Camera::main()->worldToScreenPoint(game.find(object).transform().position());
  return {(at.x - s.fieldLeft()) / s.fieldWidth(), at.y / s.height};
}

TEST(ScreenShapes, ThePortraitPlayfieldIsShownWholeOnEveryShapeWithTheSameSideEdges) {
  // The default screen: the camera (half height 6 on 9:16) shows 6.75 units across, 12 up.
  Launch portrait;
  const eng::Vec4 edges = game::GameManager::gm->cameraEdges;
  const float cameraY = portrait.find("Main Camera").transform().position().y;
  EXPECT_EQ(edges, (eng::Vec4{cameraY + 6, 3.375f, cameraY - 6, -3.375f}));
  const eng::Vec2 cookie = inField(portrait, "Cookie"), shield = inField(portrait, "Shield");

  struct Case {
    int w, h;
    float shownHeight;  // world units from the bottom edge to the top
  };
  for (Case c :
       {Case{1920, 1080, 12}, Case{1280, 720, 12}, Case{1440, 1920, 12}, Case{1170, 2532, 12 * 2532 / 2080.f}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Launch game({}, {.firstSystems = onScreen(c.w, c.h)});
    const eng::Vec4 e = game::GameManager::gm->cameraEdges;
    EXPECT_EQ(e.y, edges.y);
    EXPECT_EQ(e.w, edges.w);
    EXPECT_NEAR(e.x - e.z, c.shownHeight, 0.03f);
    EXPECT_NEAR((e.x + e.z) / 2, cameraY, 1e-4f);
    const eng::Screen& s = game.engine().screen();
    auto play = eng::ui::findControl("playgame");
    ASSERT_TRUE(play);
    EXPECT_NEAR(play->center.x, s.fieldLeft() + s.fieldWidth() / 2.0f, 1);
    if (c.shownHeight == 12) {
      // The field is a phone's: the cookie and the shield sit where they sit there.
      EXPECT_NEAR(inField(game, "Cookie").x, cookie.x, 0.005f);
      EXPECT_NEAR(inField(game, "Cookie").y, cookie.y, 0.005f);
      EXPECT_NEAR(inField(game, "Shield").y, shield.y, 0.005f);
    }
  }
}

TEST(ScreenShapes, OnAWideScreenADragFromAMarginSteersTheShieldAndATapThereReachesNoControl) {
  Launch game({.ints = {{"gamesplay", 4}}}, {.firstSystems = onScreen(1920, 1080)});
  const eng::Screen& s = game.engine().screen();
  ASSERT_EQ(s.fieldLeft(), 656);
  game.play();
  game.frames(2);

  // A quarter of the field's width is a quarter of the 6.75 units across it.
  eng::Input& finger = game.engine().input();
  const float startX = game.shield().transform().position().x;
  finger.press({100, 700});
  game.frames(2);
  finger.move({100 + s.fieldWidth() / 4.0f, 700});
  game.frames(3);
  EXPECT_NEAR(game.shield().transform().position().x, startX + 6.75f / 4, 1e-3f);
  finger.release();
  game.frames(1);

  auto pause = eng::ui::findControl("PauseGame");
  ASSERT_TRUE(pause);
  finger.press({s.fieldLeft() - 30.0f, pause->center.y});
  game.frames(1);
  finger.release();
  game.frames(1);
  EXPECT_EQ(game::describeRun().state, "running") << "beside the pause control, in the margin";
  ASSERT_TRUE(game.tap("PauseGame"));
  EXPECT_EQ(game::describeRun().state, "paused");
}

}  // namespace
