// The interface: rect layout in screen pixels, button taps, tap targets and finding controls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiInputSystem.h"
#include "render/RenderTestSupport.h"

using namespace eng;
using render_test::kCamera;
using render_test::SmallEngine;

namespace {

// These tests build small scenes from JSON text, run them in a headless engine, and check where
// interface controls land on screen and which taps reach them. A press and a release go in through
// the engine's input, a frame handles them, and a button's bindings then call operations on a
// TapCounter, which records the call in the globals below. Tests without taps read rects and
// transforms directly. Expected numbers come from a 1080×1920 reference canvas scaled to the
// test's screen. Recorded hits must be cleared before each count, since every counter in a scene
// writes to the same globals.
int g_hits = 0;
std::vector<int> g_stars;

// What the buttons of these tests are bound to.
class TapCounter : public Behaviour {
 public:
  void hit() { ++g_hits; }
  // Bindings reach this through their "arg" value, so the recorded number shows which button was
  // tapped as well as that one was.
  void RateStar(int n) { g_stars.push_back(n); }
  // Deactivates the very object whose button is being tapped, while that button's list of bindings
  // is still being run.
  void hideSelf() { gameObject().setActive(false); }
};

// Prepares what every test here relies on: component classes known by name before a scene is
// loaded, and empty tap records.
struct InterfaceTest : ::testing::Test {
  void SetUp() override {
    registerEngineComponents();
    // The strings are what scene JSON uses: "class" picks the behaviour and an onClick entry's
    // "op" picks the operation. A renamed string here must be renamed in the scenes and in the
    // findControl calls too.
    Registry::instance()
        .add<TapCounter>("TapCounter")
        .op("hit", &TapCounter::hit)
        .op("RateStar", &TapCounter::RateStar)
        .op("hideSelf", &TapCounter::hideSelf);
    g_hits = 0;
    g_stars.clear();
  }
};

// A canvas (on a 180×320 screen the reference pixels are 1/6 of a screen pixel) with a 600×300
// button in the middle: on screen x 40..140, y 135..185.
std::string buttonScene(const std::string& buttonExtra = "", const std::string& buttonObjectExtra = "",
                        const std::string& canvasExtra = "", const std::string& moreChildren = "",
                        const std::string& moreRoots = "") {
  // Each extra is spliced in as raw JSON, so it has to bring its own leading comma. buttonExtra
  // lands inside the Button component, buttonObjectExtra on the Play object, canvasExtra inside
  // the Canvas component, moreChildren after Play under the same canvas, and moreRoots after the
  // whole UI object.
  return std::string(R"({"objects": [)") + kCamera + R"(,
    {"name": "Hub", "id": "hub", "components": [{"class": "TapCounter"}]},
    {"name": "UI", "components": [{"class": "Canvas")" +
         canvasExtra + R"(}], "children": [
      {"name": "Play", "id": "play")" +
         buttonObjectExtra + R"(, "components": [
        {"class": "RectTransform", "sizeDelta": [600, 300]},
        {"class": "Image", "color": "#2fbf7f"},
        {"class": "Button", "onClick": [{"target": "#hub", "op": "hit"}])" +
         buttonExtra + R"(}],
       "children": [{"name": "Icon", "components": [{"class": "RectTransform", "sizeDelta": [100, 100]},
                                                     {"class": "Image", "sprite": "ui/icon-play"}]}]})" +
         moreChildren + R"(]})" + moreRoots + "]}";
}

// Another canvas with a full-screen translucent panel.
std::string overlay(int sortingOrder) {
  // Anchors at 0 and 1 with a zero sizeDelta make the panel exactly as large as its canvas. It has
  // an Image and no Button, so it can cover other controls without having an operation of its own.
  return R"(, {"name": "Overlay", "components": [{"class": "Canvas", "sortingOrder": )" + std::to_string(sortingOrder) +
         R"(}], "children": [{"name": "Panel", "components": [
           {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"class": "Image", "color": "#00000080"}]}]})";
}

// The button covers x 40..140 and y 135..185. The edge point is 5 pixels in from its left and top
// sides, and the off point lies 65 pixels below its bottom.
const Vec2 kOnButton{90, 160}, kOnButtonEdge{45, 140}, kOffButton{90, 250};

}  // namespace

TEST_F(InterfaceTest, ATapOnAButtonRunsItsOperationsOnce) {
  struct Case {
    const char* what;
    std::string scene;
    Vec2 pressAt, releaseAt;
    int expectedHits;
  };
  // The "two bindings" case repeats the onClick key that buttonScene already wrote. Two hits are
  // expected, not three, so the later key must replace the earlier one. The panel cases show that
  // a translucent Image without a Button still takes the tap. The last case adds its canvas later
  // in the scene yet expects a hit, so sorting order decides over scene order.
  std::vector<Case> cases = {
      {"tap in the middle", buttonScene(), kOnButton, kOnButton, 1},
      {"tap near the edge", buttonScene(), kOnButtonEdge, kOnButtonEdge, 1},
      {"tap on the icon inside the button", buttonScene(), {90, 160}, {92, 158}, 1},
      {"two bindings",
       buttonScene(R"(, "onClick": [{"target": "#hub", "op": "hit"}, {"target": "#hub", "op": "hit"}])"), kOnButton,
       kOnButton, 2},
      {"released off the button", buttonScene(), kOnButton, kOffButton, 0},
      {"pressed off the button", buttonScene(), kOffButton, kOnButton, 0},
      {"not interactable", buttonScene(R"(, "interactable": false)"), kOnButton, kOnButton, 0},
      {"button disabled", buttonScene(R"(, "enabled": false)"), kOnButton, kOnButton, 0},
      {"button object hidden", buttonScene("", R"(, "active": false)"), kOnButton, kOnButton, 0},
      {"canvas hidden", buttonScene("", "", R"(, "enabled": false)"), kOnButton, kOnButton, 0},
      {"a panel drawn over it", buttonScene("", "", "", R"(, {"name": "Panel", "components": [
          {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"class": "Image", "color": "#00000080"}]})"),
       kOnButton, kOnButton, 0},
      {"a canvas with a higher sorting order over it", buttonScene("", "", "", "", overlay(3)), kOnButton, kOnButton,
       0},
      {"a canvas with a lower sorting order under it", buttonScene("", "", "", "", overlay(-3)), kOnButton, kOnButton,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp clears the count once per test, not per case, so without this a hit from one case
    // would carry over into the next.
    g_hits = 0;
    // A fresh engine per case keeps a hidden object or a half-finished press from affecting the
    // next one.
    SmallEngine e(c.scene);
    // tap() runs one frame after the press and another after the release, so the operations have
    // already run when the count is read.
    e.tap(c.pressAt, c.releaseAt);
    EXPECT_EQ(g_hits, c.expectedHits);
    e.engine->frame(0.02);
    EXPECT_EQ(g_hits, c.expectedHits) << "nothing more happens after the tap";
  }
}

TEST_F(InterfaceTest, AButtonLooksPressedWhileHeldAndAPressAndReleaseInOneFrameIsATap) {
  SmallEngine e(buttonScene());
  // find() takes a path of object names from the root, so renaming UI or Play in buttonScene
  // breaks these lookups.
  Button* b = e.engine->scene().find("UI/Play")->getComponent<Button>();
  // The point (60, 175) is on the button but clear of the icon, which covers about x 82..98 and y
  // 152..168. The sample is therefore the button's own colour.
  Color normal = captureFrame(*e.engine).at(60, 175);
  e.engine->input().press(kOnButton);
  e.engine->frame(0.02);
  EXPECT_TRUE(b->pressed());
  Color held = captureFrame(*e.engine).at(60, 175);
  EXPECT_LT(held.g, normal.g - 0.1f) << "drawn with the pressed tint";
  EXPECT_EQ(g_hits, 0) << "a press alone is no tap";
  e.engine->input().release();
  e.engine->frame(0.02);
  EXPECT_FALSE(b->pressed());
  EXPECT_EQ(g_hits, 1);

  // No frame runs between press and release, so the single frame below has to notice both. Input
  // that merely compared the pointer state from frame to frame would miss this tap.
  e.engine->input().press(kOnButton);
  e.engine->input().release();
  e.engine->frame(0.02);
  EXPECT_EQ(g_hits, 2);
}

TEST_F(InterfaceTest, AButtonThatHidesItselfIsTappedOnceAndThenNoMore) {
  // The button is bound to its own object first and to the hub second. A hit count of 1 shows that
  // the second binding still runs after the first has deactivated the button's object.
  SmallEngine f(std::string(R"({"objects": [)") + kCamera + R"(,
    {"name": "Hub", "id": "hub", "components": [{"class": "TapCounter"}]},
    {"name": "UI", "components": [{"class": "Canvas"}], "children": [
      {"name": "Play", "id": "play", "components": [
        {"class": "RectTransform", "sizeDelta": [600, 300]}, {"class": "Image"}, {"class": "TapCounter"},
        {"class": "Button", "onClick": [{"target": "#play", "op": "hideSelf"}, {"target": "#hub", "op": "hit"}]}]}]}]})");
  f.tap(kOnButton);
  EXPECT_EQ(g_hits, 1);
  // find() does not return an inactive object, which is why other tests fetch what they need
  // before hiding it.
  EXPECT_FALSE(f.engine->scene().find("UI/Play"));
  f.tap(kOnButton);
  EXPECT_EQ(g_hits, 1);
}

TEST_F(InterfaceTest, TapsOverTheInterfaceAreTold) {
  SmallEngine e(buttonScene());
  EXPECT_TRUE(ui::pointerOverInterface(kOnButton));
  EXPECT_FALSE(ui::pointerOverInterface(kOffButton));
  e.engine->input().press(kOnButton);
  // Without an argument the call uses the current pointer position. No frame has run since the
  // press, so the answer comes straight from the input and the scene as they are now.
  EXPECT_TRUE(ui::pointerOverInterface());
  e.engine->scene().find("UI")->setActive(false);
  EXPECT_FALSE(ui::pointerOverInterface()) << "a hidden canvas takes no taps";
}

TEST_F(InterfaceTest, OnAWideScreenControlsSitInTheFieldAndTheMarginsTakeNoTaps) {
  // 360×320: the field is x 90..270, a sixth of a reference pixel to a screen pixel. A second
  // button, 250 pixels wide, reaches past both edges of the field.
  SmallEngine e(buttonScene("", "", "", R"(, {"name": "Wide", "components": [
      {"class": "RectTransform", "anchoredPosition": [0, 600], "sizeDelta": [1500, 150]},
      {"class": "Image"}, {"class": "Button", "onClick": [{"target": "#hub", "op": "hit"}]}]})"),
                360, 320);
  // The screen is twice as wide as the 180-pixel field, leaving 90 pixels on each side. The
  // button's middle is therefore 90 + 540 / 6 = 180.
  auto play = ui::findControl("hit");
  ASSERT_TRUE(play);
  EXPECT_NEAR(play->center.x, 180, 0.01) << "the middle of the field";
  EXPECT_NEAR(play->center.y, 160, 0.01);
  struct Case {
    const char* what;
    Vec2 at;
    int hits;
  };
  // The wide button is centred at (180, 260) and covers x 55..305. The points at x 60 and x 290
  // are thus on its rect but outside the field at 90..270, so a miss there is due to the margin
  // and not to the button's size.
  for (Case c : {Case{"the button in the field", {180, 160}, 1}, Case{"the wide one inside the field", {100, 260}, 1},
                 Case{"the wide one in the left margin", {60, 260}, 0},
                 Case{"the wide one in the right margin", {290, 260}, 0}}) {
    SCOPED_TRACE(c.what);
    g_hits = 0;
    // Asked before the tap, so that the hit test and the tap itself must agree for every point.
    EXPECT_EQ(ui::pointerOverInterface(c.at), c.hits > 0);
    e.tap(c.at);
    EXPECT_EQ(g_hits, c.hits);
  }
}

TEST_F(InterfaceTest, FindControlFindsOnlyAClickableBoundButton) {
  // Writes one button as JSON. op is a complete binding object and extra goes inside the Button
  // component with its own leading comma. y is in reference pixels from the canvas middle, so 300
  // puts the centre at 160 + 300 / 6 = 210 on screen.
  auto button = [](const char* name, const char* op, const std::string& extra, float y) {
    return std::string(R"({"name": ")") + name + R"(", "components": [
        {"class": "RectTransform", "anchoredPosition": [0, )" +
           std::to_string(y) + R"(], "sizeDelta": [300, 150]},
        {"class": "Image"}, {"class": "Button", "onClick": [)" +
           op + "]" + extra + "}]}";
  };
  // HiddenPlay comes before Play with the same binding, so a search that ignored visibility would
  // return the wrong one. Star2 and Off share a place at screen y 160, while Star3 sits alone at y
  // 260, where a tap meets no other button.
  std::string scene =
      std::string(R"({"objects": [)") + kCamera + R"(,
    {"name": "Hub", "id": "hub", "components": [{"class": "TapCounter"}]},
    {"name": "UI", "components": [{"class": "Canvas"}], "children": [)" +
      button("HiddenPlay", R"({"target": "#hub", "op": "hit"})", "", -600) + "," +
      button("Play", R"({"target": "#hub", "op": "hit"})", "", 300) + "," +
      button("Star2", R"({"target": "#hub", "op": "RateStar", "arg": 2})", "", 0) + "," +
      button("Star3", R"({"target": "#hub", "op": "RateStar", "arg": 3})", "", 600) + "," +
      button("Off", R"({"target": "#hub", "op": "RateStar", "arg": 4})", R"(, "interactable": false)", 0) + "]}]}";
  SmallEngine e(scene);
  e.engine->scene().find("UI/HiddenPlay")->setActive(false);

  auto play = ui::findControl("playgame");
  EXPECT_FALSE(play) << "no such operation";
  auto hit = ui::findControl("hit");
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->button->gameObject().name(), "Play") << "the hidden one is passed over";
  EXPECT_NEAR(hit->center.x, 90, 0.01);
  EXPECT_NEAR(hit->center.y, 160 + 300 / 6.0, 0.01) << "screen pixels, y down";
  // The search text is the operation's name, a space and the argument, which tells apart buttons
  // that share one operation.
  auto star3 = ui::findControl("RateStar 3");
  ASSERT_TRUE(star3);
  EXPECT_EQ(star3->button->gameObject().name(), "Star3");
  EXPECT_FALSE(ui::findControl("RateStar 4")) << "not interactable";

  // The returned centre is in the same screen pixels as the input, so it can be tapped as it is.
  e.tap(star3->center);
  EXPECT_EQ(g_stars, std::vector<int>{3});

  // HiddenPlay has the same binding but is still inactive, so once Play is disabled nothing is
  // left to find.
  e.engine->scene().find("UI/Play")->getComponent<Button>()->setEnabled(false);
  EXPECT_FALSE(ui::findControl("hit")) << "disabled";
  e.engine->scene().find("UI")->setActive(false);
  EXPECT_FALSE(ui::findControl("RateStar 3")) << "canvas hidden";
}

TEST_F(InterfaceTest, InterfaceObjectsLiveInScreenPixels) {
  // 540×960: half the reference resolution. A 100×100 box anchored to the top-right corner, 40
  // reference pixels in from both edges.
  SmallEngine e(std::string(R"({"objects": [)") + kCamera + R"(,
    {"name": "UI", "components": [{"class": "Canvas"}], "children": [
      {"name": "Counter", "tag": "2dgem", "components": [{"class": "RectTransform", "anchorMin": [1, 0],
         "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [-40, 40], "sizeDelta": [100, 100]},
         {"class": "Image"}]},
      {"name": "Bar", "components": [{"class": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
         "pivot": [0.5, 1], "sizeDelta": [0, 200]}, {"class": "Image"}],
       "children": [{"name": "Inner", "components": [{"class": "RectTransform", "sizeDelta": [20, 20]}]}]}]}]})",
                540, 960);
  Scene& s = e.engine->scene();
  GameObject* counter = s.find("UI/Counter");
  // The scene text names no layer. Objects under a canvas get the interface layer, and the next
  // check shows the same for a grandchild.
  EXPECT_EQ(counter->layer(), GameObject::kInterfaceLayer);
  EXPECT_EQ(s.find("UI/Bar/Inner")->layer(), GameObject::kInterfaceLayer);
  Vec3 p = counter->transform().position();
  // The position is that of the pivot, here the box's top-right corner: 40 reference pixels in
  // from the edge are 20 screen pixels, giving x 520. The rect is 50 wide, so its left side is at
  // 470.
  EXPECT_NEAR(p.x, 540 - 20, 1e-3);
  EXPECT_NEAR(p.y, 20, 1e-3);
  Rect r = ui::screenRect(*counter);
  EXPECT_NEAR(r.min.x, 540 - 70, 1e-3);
  EXPECT_NEAR(r.size.x, 50, 1e-3);
  // The bar stretches along the bottom edge; its child sits at the bar's centre.
  Rect bar = ui::screenRect(*s.find("UI/Bar"));
  EXPECT_NEAR(bar.min.x, 0, 1e-3);
  EXPECT_NEAR(bar.size.x, 540, 1e-3);
  EXPECT_NEAR(bar.max().y, 960, 1e-3);
  // The bar is 200 reference pixels high, or 100 on screen, and rests on the bottom edge at 960,
  // so its centre is at 910.
  EXPECT_NEAR(s.find("UI/Bar/Inner")->transform().position().y, 960 - 50, 1e-3);

  // A resize keeps the anchoring: a taller screen has more room below, a wider one keeps the
  // 540 pixels of the field in its middle.
  e.engine->screen() = {540, 1170};
  e.engine->frame(0.02);
  EXPECT_NEAR(counter->transform().position().x, 540 - 20, 1e-3);
  EXPECT_NEAR(ui::screenRect(*s.find("UI/Bar")).max().y, 1170, 1e-3);
  e.engine->screen() = {600, 960};
  e.engine->frame(0.02);
  // At 600×960 the field is still 540 wide and starts at x 30, so the counter's corner is at 30 +
  // 520 = 550.
  EXPECT_NEAR(counter->transform().position().x, 30 + 540 - 20, 1e-3);
  EXPECT_NEAR(ui::screenRect(*s.find("UI/Bar")).min.x, 30, 1e-3);
  EXPECT_NEAR(ui::screenRect(*s.find("UI/Bar")).size.x, 540, 1e-3);
  // Back to the first size, because the checks below count on the counter's corner being at (520,
  // 20).
  e.engine->screen() = {540, 960};
  e.engine->frame(0.02);

  // Game code puts an icon at a world object's screen point and moves it towards the counter.
  Camera* cam = Camera::main();
  GameObject& icon = s.create("Icon", s.find("UI"));
  icon.addComponent<RectTransform>();
  // Ten world units fill 960 pixels, so one unit is 96 pixels. World (1, -2) becomes x 270 + 96 =
  // 366 and y 480 + 192 = 672, with y growing downwards.
  Vec3 at = cam->worldToScreenPoint({1, -2, 0});
  icon.transform().setLocalScale({1, 1, 1});
  icon.transform().setPosition(at);
  e.engine->frame(0.02);
  EXPECT_EQ(icon.layer(), GameObject::kInterfaceLayer);
  EXPECT_NEAR(icon.transform().position().x, at.x, 1e-3) << "the layout keeps a place set by code";
  EXPECT_NEAR(icon.transform().position().y, at.y, 1e-3);
  // Moves the icon halfway to the counter's corner: from (366, 672) towards (520, 20) gives (443,
  // 346). The frame that follows must keep this second move as it kept the first.
  icon.transform().setPosition(lerp(icon.transform().position(), counter->transform().position(), 0.5f));
  e.engine->frame(0.02);
  EXPECT_NEAR(icon.transform().position().x, (at.x + 520) / 2, 1e-3);
  EXPECT_NEAR(ui::screenRect(icon).center().y, (at.y + 20) / 2, 1e-3);
}

TEST_F(InterfaceTest, ACopyPlacedAtAScreenPointStaysThere) {
  testing_support::TestContent content(std::string(R"({"objects": [)") + kCamera + R"(,
      {"name": "UI", "components": [{"class": "Canvas"}]}]})");
  content.write("templates/icon.json", R"({"name": "GemIcon", "components": [
      {"class": "RectTransform", "anchoredPosition": [300, 300], "sizeDelta": [80, 80]},
      {"class": "Image", "sprite": "ui/icon-gem"}]})");
  // SmallEngine creates its content and its engine in one constructor, leaving no moment to add a
  // template in between. The same steps are therefore done by hand: content first, then engine,
  // screen size, rendering and scene.
  Engine engine(content.path());
  engine.screen() = {540, 960};
  installRendering(engine, true);
  engine.loadSceneNow(0);
  GameObject* canvas = engine.scene().find("UI");

  GameObject& plain = engine.scene().instantiate(engine.content().prototype("icon"), canvas);
  // Read with no frame in between, so a new copy must already have its anchored place: 300
  // reference pixels right of the middle are 150 on screen, giving 420.
  EXPECT_NEAR(plain.transform().position().x, 270 + 150, 1e-3) << "unmoved, it sits where it is anchored";

  GameObject& placed = engine.scene().instantiate(engine.content().prototype("icon"), canvas);
  placed.transform().setLocalScale({1, 1, 1});
  placed.transform().setPosition({100, 700, 0});
  // This overload places the copy while creating it. It must hold its place through the frame just
  // as the copy moved afterwards does, instead of returning to the anchored place at x 420.
  GameObject& placed2 = engine.scene().instantiate(engine.content().prototype("icon"), {200, 800, 0}, 0, canvas);
  engine.frame(0.02);
  EXPECT_NEAR(placed.transform().position().x, 100, 1e-3);
  EXPECT_NEAR(placed.transform().position().y, 700, 1e-3);
  EXPECT_NEAR(placed2.transform().position().x, 200, 1e-3);
  EXPECT_NEAR(placed2.transform().position().y, 800, 1e-3);
  EXPECT_EQ(placed2.layer(), GameObject::kInterfaceLayer);
}

// The layout skips frames where nothing it depends on changed, yet every change shows in the same
// frame: a rect's fields written by game code, a canvas's reference size or pose, a move through the
// transform.
TEST_F(InterfaceTest, WhatGameCodeChangesInTheInterfaceIsLaidOutInTheSameFrame) {
  SmallEngine e(buttonScene(), 180, 320);
  Scene& s = e.engine->scene();
  GameObject* play = s.find("UI/Play");
  auto* rt = play->getComponent<RectTransform>();
  e.engine->frame(0.02);
  // The first frame lets the layout settle. From then on a raised version number would mean that
  // the layout wrote to an unchanged button.
  const unsigned still = play->transform().version();
  e.engine->frame(0.02);
  EXPECT_EQ(play->transform().version(), still) << "a still interface is not written again";
  struct Step {
    const char* what;
    std::function<void()> change;
    float x, width;  // the button's screen rect after the change
  };
  // The steps build on one another, so their order matters. Moving right by 120 / 6 = 20 gives x
  // 60. Halving the width keeps the centre at 110, giving 85. The smaller reference makes the
  // scale 1/3, so the centre is 90 + 40 = 130 and x is 80. The transform move puts the pivot at
  // 270 / 3 = 90 and replaces the earlier offset of 120. That is why the stretched rect starts at
  // 0, with width 180 + 300 / 3 = 280.
  for (const Step& step : {Step{"anchored position",
                                [&] {
                                  rt->setAnchoredPosition({120, 0});
                                },
                                60, 100},
                           Step{"size",
                                [&] {
                                  rt->setSizeDelta({300, 300});
                                },
                                85, 50},
                           Step{"reference size",
                                [&] {
                                  s.find("UI")->getComponent<Canvas>()->referenceResolution = {540, 960};
                                },
                                80, 100},
                           Step{"move through the transform",
                                [&] {
                                  play->transform().setLocalPosition({270, 480, 0});
                                },
                                40, 100},
                           // The canvas's own pose is the layout's: a scale or a turn written by
                           // game code is put back.
                           Step{"canvas scaled",
                                [&] {
                                  s.find("UI")->transform().setLocalScale({2, 2, 1});
                                },
                                40, 100},
                           Step{"canvas turned", [&] { s.find("UI")->transform().setLocalRotation(30); }, 40, 100},
                           // Every field of the rect is seen by the layout, not only the two above.
                           Step{"pivot at the left edge",
                                [&] {
                                  rt->setPivot({0, 0.5f});
                                },
                                90, 100},
                           Step{"stretched across",
                                [&] {
                                  rt->setAnchorMin({0, 0.5f});
                                  rt->setAnchorMax({1, 0.5f});
                                },
                                0, 280}}) {
    SCOPED_TRACE(step.what);
    step.change();
    // Calls the layout directly, with no frame, so the change has to show after one pass.
    ui::layout(s, e.engine->screen());
    Rect r = ui::screenRect(*play);
    EXPECT_NEAR(r.min.x, step.x, 0.01);
    EXPECT_NEAR(r.size.x, step.width, 0.01);
  }
}

// The layout places again only the canvases whose objects were written: a change under either of
// two canvases is laid out, alone or together with one under the other.
TEST_F(InterfaceTest, AChangeUnderEitherOfTwoCanvasesIsLaidOut) {
  // The overlay's order puts it above the button's canvas. That matters for taps but not for
  // layout, so both rects can be checked independently.
  SmallEngine e(buttonScene("", "", "", "", overlay(1)), 180, 320);
  Scene& s = e.engine->scene();
  e.engine->frame(0.02);
  GameObject* panel = s.find("Overlay/Panel");
  GameObject* play = s.find("UI/Play");
  auto* panelRect = panel->getComponent<RectTransform>();
  auto* playRect = play->getComponent<RectTransform>();
  struct Step {
    const char* what;
    std::function<void()> change;
    float panelWidth, playX;  // screen pixels after the change
  };
  // Each step checks both canvases, so the one left alone must keep its earlier result. The panel
  // shrinks by 60 / 6 = 10 to 170 and stays there while the button moves to 60. In the last step,
  // local position (540, 960) is the canvas middle, which brings the button back to x 40.
  for (const Step& step : {Step{"the panel",
                                [&] {
                                  panelRect->setSizeDelta({-60, 0});
                                },
                                170, 40},
                           Step{"the button",
                                [&] {
                                  playRect->setAnchoredPosition({120, 0});
                                },
                                170, 60},
                           Step{"both",
                                [&] {
                                  panelRect->setSizeDelta({0, 0});
                                  play->transform().setLocalPosition({540, 960, 0});
                                },
                                180, 40}}) {
    SCOPED_TRACE(step.what);
    step.change();
    ui::layout(s, e.engine->screen());
    EXPECT_NEAR(ui::screenRect(*panel).size.x, step.panelWidth, 0.01);
    EXPECT_NEAR(ui::screenRect(*play).min.x, step.playX, 0.01);
  }
}
