// Drawing: camera conversions, sprite draw order, canvases, labels, screenshots and art errors.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <fstream>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/backend/sdl/SceneDrawer.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Ui.h"
#include "render/RenderTestSupport.h"

using namespace eng;
using render_test::kCamera;
using render_test::near;
using render_test::SmallEngine;

namespace {

// Draws small scenes and looks at single pixels to tell what ended up on top, where and in which
// colour. The helpers below build scene JSON, SmallEngine runs it at a given screen size and
// captureFrame returns the pixels, which near compares within a tolerance. Two tests instead keep
// one SceneDrawer over a software SDL surface, to show that what it remembers between frames
// follows the scene. The rest check camera conversions, the PNG written to disk and the errors
// that bad art references give.
const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kBlack{0, 0, 0, 1};

// A 2×2 unit sprite with no position given, so sprites made here overlap at the origin and the
// centre pixel tells which is on top. The strings go into the JSON unescaped, so they must not
// contain quotes.
std::string sprite(const std::string& name, const std::string& layer, int order, const char* color,
                   const std::string& art = "square") {
  return R"({"name": ")" + name + R"(", "components": [{"class": "SpriteRenderer", "sprite": ")" + art +
         R"(", "sortingLayer": ")" + layer + R"(", "orderInLayer": )" + std::to_string(order) + R"(, "color": ")" +
         color + R"(", "size": [2, 2]}]})";
}

// Joins the objects with commas, none before the first; an empty list gives a valid scene without
// objects.
std::string scene(const std::vector<std::string>& objects) {
  std::string s = R"({"objects": [)";
  for (size_t i = 0; i < objects.size(); ++i) s += (i ? ", " : "") + objects[i];
  return s + "]}";
}

}  // namespace

TEST(CameraTest, KeepsTheVisibleWidthOnEveryScreenAndConvertsBothWays) {
  struct Case {
    int w, h;
    // Half the visible height is 4.5 times the screen height over the field width in pixels:
    // 1080×2340 gives 4.5 × 2340 / 1080 = 9.75.
    float halfHeight;  // expected, world units
    // Half of what the field leaves over: (1440 - 1080) / 2 = 180, and (1920 - 608) / 2 = 656.
    float fieldLeft;   // where the field starts, pixels
  };
  // orthographicSize 8 on 9:16 shows 9 units across; taller shapes keep those 9 units and show more
  // height; wider ones show the 9:16 field in their middle (608 of 1080 pixels: 16 × 9/16 units).
  for (Case c : {Case{1080, 1920, 8, 0}, Case{540, 960, 8, 0}, Case{1080, 2340, 8 * 2340.f / 1920, 0},
                 Case{1440, 1920, 8, 180}, Case{1920, 1080, 4.5f * 1080 / 608, 656}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // The camera stands away from the origin, so a conversion that forgets its position fails.
    SmallEngine e(scene({R"({"name": "Main Camera", "position": [1, 20, -10],
                            "components": [{"class": "Camera", "orthographicSize": 8}]})"}),
                  c.w, c.h);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->halfWidth(), 4.5f);
    EXPECT_NEAR(cam->halfHeight(), c.halfHeight, 1e-4);

    // The depth of 10 cancels the camera's z of -10, which is why the point lands at z 0.
    Vec3 bottomLeft = cam->viewportToWorldPoint({0, 0, 10});
    EXPECT_NEAR(bottomLeft.x, 1 - 4.5f, 1e-4);
    EXPECT_NEAR(bottomLeft.y, 20 - c.halfHeight, 1e-4);
    EXPECT_NEAR(bottomLeft.z, 0, 1e-4);
    // Screen y grows downwards while viewport and world y grow upwards, so screen y 0 gives the
    // upper edge, 20 + halfHeight.
    Vec3 topLeft = cam->screenToWorldPoint({c.fieldLeft, 0, 0});  // screen origin is the top-left corner
    EXPECT_NEAR(topLeft.x, 1 - 4.5f, 1e-4);
    EXPECT_NEAR(topLeft.y, 20 + c.halfHeight, 1e-4);
    // On 1920×1080 a unit is 608 / 9, about 67.6 pixels, so the 656 pixel margin reaches about 9.7
    // units beyond the field. Without margins this is the field's edge again.
    EXPECT_NEAR(cam->screenToWorldPoint({0, 0, 0}).x, 1 - 4.5f - c.fieldLeft / cam->pixelsPerUnit(), 1e-3)
        << "a point in the margin lies beyond the field's edge";
    Vec3 centre = cam->worldToScreenPoint({1, 20, 0});
    EXPECT_NEAR(centre.x, c.w / 2.0f, 1e-2);
    EXPECT_NEAR(centre.y, c.h / 2.0f, 1e-2);

    // A point off the centre on both axes goes there and back; the two directions must undo each
    // other.
    Vec3 p{2.25f, 17.5f, 0};
    Vec3 back = cam->screenToWorldPoint(cam->worldToScreenPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
    Vec3 v = cam->worldToViewportPoint(p);
    EXPECT_NEAR(cam->viewportToWorldPoint(v).y, p.y, 1e-3);
  }
}

// The field is 320 × 9/16 = 180 wide, so 90 pixels remain on either side. Ten units of height over
// 320 pixels make 32 pixels a unit: the sprite is a band from y 128 to 192, and the panel takes a
// fifth of the field, x 90 to 126.
TEST(MarginDrawingTest, AWideScreenShowsTheGameInTheFieldWithQuietMarginsBeside) {
  // On 360×320 the field is x 90..270. A red sprite far wider than the field and a full-screen
  // panel show in the field only; the margins show the sky darkened, or the margin art over it.
  const std::string objects = scene({R"({"name": "Main Camera", "position": [0, 0, -10], "components": [
                                          {"class": "Camera", "orthographicSize": 5, "background": "#8080ff"}]})",
                                     R"({"name": "s", "components": [{"class": "SpriteRenderer", "sprite": "square",
                                          "color": "#ff0000", "size": [40, 2]}]})",
                                     R"({"name": "UI", "components": [{"class": "Canvas"}], "children": [
                                          {"name": "Panel", "components": [{"class": "RectTransform",
                                            "anchorMin": [0, 0], "anchorMax": [0.2, 1], "sizeDelta": [0, 0]},
                                          {"class": "Image", "color": "#ffff00"}]}]})"});
  // The sky #8080ff is about (0.5, 0.5, 1), and the margin shows it at 0.7 of its brightness.
  const Color shade{0.5f * 0.7f, 0.5f * 0.7f, 0.7f, 1}, kYellow{1, 1, 0, 1};
  struct Case {
    const char* what;
    std::string settings;
    Color margin;
  };
  for (const Case& c : {Case{"plain margins", "", shade},
                        Case{"margin art", R"(, "marginArt": "square", "marginArtColor": "#00ff00")", kGreen}}) {
    SCOPED_TRACE(c.what);
    SmallEngine e(objects, 360, 320, c.settings);
    Pixels px = captureFrame(*e.engine);
    // x 180 is right of the panel, so the sprite shows here; the next point is in the panel but
    // above the sprite's band.
    EXPECT_TRUE(near(px.at(180, 160), kRed)) << render_test::describe(px.at(180, 160));
    EXPECT_TRUE(near(px.at(95, 100), kYellow)) << "the panel starts at the field's left edge";
    // Two points in the left margin and two in the right. Row 20 is clear of the sprite's band and
    // row 160 runs through it, so a sprite leaking out of the field would show there.
    for (int x : {10, 80, 285, 350}) {
      SCOPED_TRACE(x);
      EXPECT_TRUE(near(px.at(x, 20), c.margin)) << render_test::describe(px.at(x, 20));
      EXPECT_FALSE(near(px.at(x, 160), kRed, 0.3f)) << "the sprite is cut at the field's edge";
    }
    // Brightness as the sum of the channels. 88 and 272 are two pixels outside the field's edges,
    // 60 and 300 are 30 pixels out, where the shadow has faded.
    auto light = [&](int x) { return px.at(x, 20).r + px.at(x, 20).g + px.at(x, 20).b; };
    EXPECT_LT(light(88), light(60) - 0.1f) << "a shadow beside the field";
    EXPECT_LT(light(272), light(300) - 0.1f);
  }
  // A 9:16 or taller screen is all field.
  Pixels tall = captureFrame(*SmallEngine(objects, 180, 400).engine);
  // The panel now starts at the screen's left edge and covers the red band there, since a canvas
  // is drawn over the sprites.
  EXPECT_TRUE(near(tall.at(2, 200), kYellow));
  EXPECT_TRUE(near(tall.at(178, 200), kRed));
}

// Other comes first in the file, so picking the first camera would fail; it is chosen once the
// named one is hidden. main() is asked again after the change and does not stick to its earlier
// answer.
TEST(CameraTest, MainPrefersTheObjectNamedMainCameraAndSkipsHiddenOnes) {
  SmallEngine e(scene({R"({"name": "Other", "components": [{"class": "Camera"}]})",
                       R"({"name": "Main Camera", "components": [{"class": "Camera"}]})"}));
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_EQ(Camera::main()->gameObject().name(), "Main Camera");
  e.engine->scene().find("Main Camera")->setActive(false);
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_EQ(Camera::main()->gameObject().name(), "Other");
}

TEST(SpriteDrawingTest, SortingLayerThenOrderInLayerThenHierarchyDecideWhatIsOnTop) {
  struct Case {
    const char* what;
    std::vector<std::string> objects;
    Color expected;
  };
  // The first two cases hold the same sprites in both orders, so the layer must decide and not the
  // order of creation. In the third, order -5 on the higher layer still beats 50 on the lower one.
  std::vector<Case> cases = {
      {"NewLevel created first",
       {sprite("new", "NewLevel", 0, "#ff0000"), sprite("old", "OldLevel", 0, "#0000ff")},
       kRed},
      {"NewLevel created last",
       {sprite("old", "OldLevel", 0, "#0000ff"), sprite("new", "NewLevel", 0, "#ff0000")},
       kRed},
      {"a lower layer with a higher order stays below",
       {sprite("new", "NewLevel", -5, "#ff0000"), sprite("old", "OldLevel", 50, "#0000ff")},
       kRed},
      {"order in layer", {sprite("high", "Game", 2, "#00ff00"), sprite("low", "Game", 1, "#0000ff")}, kGreen},
      {"equal order: later in the hierarchy",
       {sprite("a", "Game", 0, "#0000ff"), sprite("b", "Game", 0, "#00ff00")},
       kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> objects = {kCamera};
    objects.insert(objects.end(), c.objects.begin(), c.objects.end());
    SmallEngine e(scene(objects));
    Pixels px = captureFrame(*e.engine);
    ASSERT_EQ(px.width, 180);
    // Both sprites cover the centre, so this pixel belongs to the one drawn last.
    EXPECT_TRUE(near(px.at(90, 160), c.expected)) << render_test::describe(px.at(90, 160));
    EXPECT_TRUE(near(px.at(5, 5), kBlack)) << "outside the sprites the background shows";
  }
}

TEST(SpriteDrawingTest, ASpriteIsPlacedAndSizedThroughTheCamera) {
  // 2×2 units at (2, 0): with 9 units of width over 180 pixels (20 px a unit) it covers x 110..150.
  SmallEngine e(scene({R"({"name": "Main Camera", "position": [0, 0, -10],
                          "components": [{"class": "Camera", "orthographicSize": 8, "background": [0, 0, 0, 1]}]})",
                       R"({"name": "s", "position": [2, 0], "components": [{"class": "SpriteRenderer",
                          "sprite": "square", "color": "#ff0000", "size": [2, 2]}]})"}));
  Pixels px = captureFrame(*e.engine);
  EXPECT_TRUE(near(px.at(130, 160), kRed));
  // At 20 pixels a unit the sprite covers x 110 to 150 and y 140 to 180. This point is two pixels
  // inside its corner; the two below are three pixels outside its left and right edges.
  EXPECT_TRUE(near(px.at(112, 142), kRed));
  EXPECT_TRUE(near(px.at(107, 160), kBlack));
  EXPECT_TRUE(near(px.at(153, 160), kBlack));
  e.engine->scene().find("s")->getComponent<SpriteRenderer>()->setEnabled(false);
  EXPECT_TRUE(near(captureFrame(*e.engine).at(130, 160), kBlack)) << "a disabled renderer draws nothing";
}

TEST(CanvasDrawingTest, OnlyAShownCanvasDraws) {
  const std::string canvas = R"({"name": "Holder", "children": [{"name": "UI", "components": [{"class": "Canvas"}],
      "children": [{"name": "Panel", "components": [
        {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"class": "Image", "color": "#ff0000"}]}]}]})";
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(Scene&);
    Color expected;
  };
  // The cases hide the panel at different levels: its canvas object, the canvas component, an
  // ancestor of the canvas, and the image itself. In all but the first the background must show.
  for (Case c :
       {Case{"shown", [](Scene&) {}, kRed},
        Case{"canvas object hidden", [](Scene& s) { s.find("UI")->setActive(false); }, kBlack},
        Case{"canvas disabled", [](Scene& s) { s.find("UI")->getComponent<Canvas>()->setEnabled(false); }, kBlack},
        Case{"a parent hidden", [](Scene& s) { s.find("Holder")->setActive(false); }, kBlack},
        Case{"image disabled", [](Scene& s) { s.find("Panel")->getComponent<Image>()->setEnabled(false); }, kBlack}}) {
    SCOPED_TRACE(c.what);
    SmallEngine e(scene({kCamera, canvas}));
    c.change(e.engine->scene());
    e.engine->frame(0.02);
    Pixels px = captureFrame(*e.engine);
    EXPECT_TRUE(near(px.at(90, 160), c.expected)) << render_test::describe(px.at(90, 160));
    // The panel's anchors stretch it over the whole field, so a point near the bottom left corner
    // must agree with the centre.
    EXPECT_TRUE(near(px.at(2, 318), c.expected));
  }
}

// Top is listed before Below, so hierarchy order alone would give blue. The world sprite has order
// 99 and still lies under both canvases, which shows that its order is not compared with theirs.
TEST(CanvasDrawingTest, CanvasesDrawOverTheWorldInSortingOrder) {
  auto canvas = [](const char* name, int order, const char* color) {
    return std::string(R"({"name": ")") + name + R"(", "components": [{"class": "Canvas", "sortingOrder": )" +
           std::to_string(order) + R"(}], "children": [{"name": "P", "components": [
             {"class": "RectTransform", "sizeDelta": [300, 300]}, {"class": "Image", "color": ")" +
           color + R"("}]}]})";
  };
  SmallEngine e(scene(
      {kCamera, canvas("Top", 5, "#00ff00"), canvas("Below", 1, "#0000ff"), sprite("world", "Front", 99, "#ff0000")}));
  EXPECT_TRUE(near(captureFrame(*e.engine).at(90, 160), kGreen));
  // With Top gone the next canvas shows, not the red sprite.
  e.engine->scene().find("Top")->setActive(false);
  EXPECT_TRUE(near(captureFrame(*e.engine).at(90, 160), kBlue));
}

TEST(LabelDrawingTest, ALabelShowsItsTextWhereItIsAligned) {
  // The label is far wider than its text, which leaves the alignment room to move the digits.
  auto label = [](const std::string& text, const char* align) {
    return R"({"name": "UI", "components": [{"class": "Canvas"}], "children": [{"name": "Label", "components": [
        {"class": "RectTransform", "sizeDelta": [1000, 600]},
        {"class": "Text", "text": ")" +
           text + R"(", "fontSize": 400, "color": "#ffffff", "alignment": ")" + align + R"("}]}]})";
  };
  struct Ink {
    int count = 0;
    double meanX = 0;
  };
  // Counts the pixels that differ clearly from the black background and averages their x, which
  // tells how much was drawn and where without depending on exact glyph shapes.
  auto ink = [](const Pixels& px) {
    Ink k;
    for (int y = 0; y < px.height; ++y)
      for (int x = 0; x < px.width; ++x)
        if (!near(px.at(x, y), kBlack, 0.2f)) {
          ++k.count;
          k.meanX += x;
        }
    // Without ink the mean stays 0 instead of dividing by zero; the empty label takes this path.
    if (k.count) k.meanX /= k.count;
    return k;
  };
  // The temporary engine lives until the end of the full statement, so the frame has to be
  // captured within it.
  Ink empty = ink(captureFrame(*SmallEngine(scene({kCamera, label("", "center")})).engine));
  EXPECT_EQ(empty.count, 0);

  Ink centre = ink(captureFrame(*SmallEngine(scene({kCamera, label("88", "center")})).engine));
  EXPECT_GT(centre.count, 100) << "the digits leave ink on the background";
  // The middle of a 180 pixel wide screen, with a few pixels allowed for the glyphs' own spacing.
  EXPECT_NEAR(centre.meanX, 90, 6);
  Ink left = ink(captureFrame(*SmallEngine(scene({kCamera, label("88", "left")})).engine));
  Ink right = ink(captureFrame(*SmallEngine(scene({kCamera, label("88", "right")})).engine));
  EXPECT_LT(left.meanX, centre.meanX - 20);
  EXPECT_GT(right.meanX, centre.meanX + 20);

  // Changing the text at run time changes what is drawn.
  SmallEngine e(scene({kCamera, label("1", "center")}));
  int one = ink(captureFrame(*e.engine)).count;
  // The field is assigned directly, with no call to announce the change, so the next capture has
  // to pick the new text up by itself.
  e.engine->scene().find("UI/Label")->getComponent<Text>()->text = "888";
  // Three wide digits instead of one narrow one leave more than twice the ink.
  EXPECT_GT(ink(captureFrame(*e.engine)).count, one * 2);
}

TEST(ScreenshotTest, WritesTheFrameAsAPngAtTheScaleAsked) {
  SmallEngine e(scene({kCamera, sprite("s", "Game", 0, "#ff0000")}));
  testing_support::TempDir dir;
  // The test does not make the shots folder, so saving has to create it.
  auto file = dir.path() / "shots" / "score.png";
  ASSERT_TRUE(saveScreenshot(*e.engine, file, 0.5f));
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels makes stb_image return RGBA whatever the file holds, which the indexing
  // in pixel relies on.
  unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  // Half of the 180×320 screen.
  EXPECT_EQ(w, 90);
  EXPECT_EQ(h, 160);
  auto pixel = [&](int x, int y) {
    const unsigned char* p = data + (y * w + x) * 4;
    return Color{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
  };
  EXPECT_TRUE(near(pixel(45, 80), kRed));
  EXPECT_TRUE(near(pixel(2, 2), kBlack));
  EXPECT_FLOAT_EQ(pixel(2, 2).a, 1);
  // pixel reads from data, so this comes after its last use.
  stbi_image_free(data);

  // A file stands where the folder would have to be, so the folder cannot be made; the failure is
  // reported as false and not thrown.
  dir.write("blocker", "a file where a folder would go");
  EXPECT_FALSE(saveScreenshot(*e.engine, dir.path() / "blocker" / "x.png"));
}

TEST(ArtContentTest, BadArtReferencesAreContentErrorsNamingThePlace) {
  struct Case {
    const char* what;
    std::string object;
    // The path to the field as a JSON pointer: first object, first component, then the field's
    // name.
    std::string where;
    std::string message;
  };
  std::vector<Case> cases = {
      {"unknown sprite", R"({"components": [{"class": "SpriteRenderer", "sprite": "no-such-art"}]})",
       "/objects/0/components/0/sprite", "no-such-art"},
      {"unknown image sprite", R"({"components": [{"class": "Image", "sprite": "ui/nothing"}]})",
       "/objects/0/components/0/sprite", "ui/nothing"},
      {"unknown sorting layer", R"({"components": [{"class": "SpriteRenderer", "sortingLayer": "Sky"}]})",
       "/objects/0/components/0/sortingLayer", "Sky"},
      {"alignment", R"({"components": [{"class": "Text", "alignment": "middle"}]})",
       "/objects/0/components/0/alignment", "middle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // These cases build no SmallEngine, so the component classes are registered here before the
    // content is read.
    registerEngineComponents();
    testing_support::TestContent content(scene({c.object}));
    auto e = testing_support::sceneLoadError(content.path());
    ASSERT_TRUE(e) << "loaded";
    EXPECT_EQ(e->file(), "scenes/a.json");
    EXPECT_EQ(e->where(), c.where);
    // The message must also quote the bad value, so that an author can search for it.
    EXPECT_NE(std::string(e->what()).find(c.message), std::string::npos) << e->what();
  }
}

// The list runs from the lowest layer to the highest. The red sprite on Top comes first in the
// file, so hierarchy order alone would show blue.
TEST(ArtContentTest, SortingLayersComeFromTheSettingsAndSpritesHaveTheirArtSize) {
  SmallEngine e(scene({kCamera, sprite("a", "Top", 0, "#ff0000"), sprite("b", "Bottom", 0, "#0000ff")}), 180, 320,
                R"(, "sortingLayers": ["Bottom", "Top"])");
  EXPECT_TRUE(near(captureFrame(*e.engine).at(90, 160), kRed));
  EXPECT_EQ(Sprite{"bar"}.naturalSize(), (Vec2{4, 0.5f})) << "400×50 SVG pixels at 100 to a unit";
  // Asking about unknown art gives false here, whereas a scene that names it fails to load.
  EXPECT_FALSE(Sprite{"nope"}.exists());
}

TEST(CanvasDrawingTest, AButtonThatTakesNoTapsIsDrawnWithItsDisabledTint) {
  const std::string canvas = R"({"name": "UI", "components": [{"class": "Canvas"}], "children": [
      {"name": "Button", "components": [
        {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"class": "Image", "color": "#ffffff"}, {"class": "Button", "disabledTint": "#ff0000"}]}]})";
  // The image is white, so the tint shows as itself: red when the button takes no taps, and plain
  // white when it does.
  for (bool interactable : {true, false}) {
    SCOPED_TRACE(interactable ? "takes taps" : "takes none");
    SmallEngine e(scene({kCamera, canvas}));
    e.engine->scene().find("Button")->getComponent<Button>()->interactable = interactable;
    e.engine->frame(0.02);
    Pixels px = captureFrame(*e.engine);
    EXPECT_TRUE(near(px.at(90, 160), interactable ? Color{1, 1, 1, 1} : kRed)) << render_test::describe(px.at(90, 160));
  }
}

// A shape renderer fills its circle or its turned box, not the box around it, in its place among the
// sprites. On 180x320 with orthographicSize 5 a world unit is 32 pixels; a size of 2 is 64 pixels.
TEST(ShapeDrawingTest, CirclesAndTurnedBoxesFillTheirOwnOutline) {
  // Builds a 2×2 unit green shape with the given turn in degrees and order.
  auto shape = [](const char* kind, float rotation, int order) {
    return std::string(R"({"name": "s", "rotation": )") + std::to_string(rotation) +
           R"(, "components": [{"class": "ShapeRenderer", "shape": ")" + kind +
           R"(", "size": [2, 2], "color": "#00ff00", "orderInLayer": )" + std::to_string(order) + "}]}";
  };
  struct Case {
    const char* what;
    std::string object;
    int inX, inY, outX, outY;  // offsets from the centre: one inside the outline, one outside it
  };
  // The circle's radius is 32 pixels: (28, 0) is inside, while (26, 26) is about 36.8 away. The
  // turned box reaches 32 × √2, about 45, along the axes, so (40, 0) is inside; at (28, 28) the
  // offsets add up to 56 and it is outside. Both outer points are within the unturned 64 pixel
  // square.
  for (const Case& c : {Case{"circle", shape("circle", 0, 1), 28, 0, 26, 26},
                        Case{"box turned 45 degrees", shape("box", 45, 1), 40, 0, 28, 28}}) {
    SCOPED_TRACE(c.what);
    // The blue sprite has the same size and a lower order, so it shows wherever the shape leaves
    // its square unfilled.
    SmallEngine e(scene({kCamera, sprite("under", "Default", 0, "#0000ff", "square"), c.object}), 180, 320);
    Pixels px = captureFrame(*e.engine);
    EXPECT_TRUE(near(px.at(90, 160), kGreen)) << "over the sprite of a lower order";
    EXPECT_TRUE(near(px.at(90 + c.inX, 160 + c.inY), kGreen)) << render_test::describe(px.at(90 + c.inX, 160 + c.inY));
    EXPECT_TRUE(near(px.at(90 + c.outX, 160 - c.outY), kBlue))
        << "the sprite shows beside the outline: " << render_test::describe(px.at(90 + c.outX, 160 - c.outY));
  }
  // An unknown shape name must fail the load with a message that mentions the field.
  auto e = testing_support::TestContent(
      scene({R"({"name": "s", "components": [{"class": "ShapeRenderer", "shape": "star"}]})"}));
  auto error = testing_support::sceneLoadError(e.path());
  ASSERT_TRUE(error);
  EXPECT_NE(std::string(error->what()).find("shape"), std::string::npos) << error->what();
}

TEST(SpriteDrawingTest, AWindowsDrawerShowsANewColourAndTurnInTheNextFrame) {
  // A lasting drawer keeps each renderer's colour and turn worked out from the frame before; a
  // change of either shows in the next frame, and so does the change back.
  struct Case {
    const char* what;
    std::string object;
    // Returns a reference into the component, so one loop can change the colour of a shape and of
    // a sprite although their types differ.
    std::function<Color&(GameObject&)> color;
  };
  const std::string shape =
      R"({"name": "top", "components": [{"class": "ShapeRenderer", "shape": "box", "size": [2, 2], "color": "#00ff00",)"
      R"( "orderInLayer": 1}]})";
  for (const Case& c :
       {Case{"a shape", shape, [](GameObject& o) -> Color& { return o.getComponent<ShapeRenderer>()->color; }},
        Case{"a sprite", sprite("top", "Default", 1, "#00ff00"),
             [](GameObject& o) -> Color& { return o.getComponent<SpriteRenderer>()->color; }}}) {
    SCOPED_TRACE(c.what);
    SmallEngine e(scene({kCamera, sprite("under", "Default", 0, "#0000ff"), c.object}), 180, 320);
    // RGBA32 means the bytes lie in memory as red, green, blue, alpha on either byte order, so
    // p[0] to p[2] can be read directly below.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 180, 320, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
      // The inner block ends the drawer's life before the renderer it was built on is destroyed.
      sdl::SceneDrawer drawer(renderer, true);
      // The colour at a corner of the unturned square and at a point beside it that only the square
      // turned 45 degrees reaches.
      auto frame = [&] {
        drawer.draw(*e.engine, 1);
        // SDL may queue drawing commands; without the flush the surface could still hold the
        // earlier picture.
        SDL_RenderFlush(renderer);
        auto at = [&](int x, int y) {
          // Rows are stepped by pitch, as SDL may pad them beyond width × 4 bytes.
          const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
          return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
        };
        // With 32 pixels from centre to edge, (28, 28) is inside the unturned square, and (40, 0)
        // is inside the turned one, which reaches about 45.
        return std::pair{at(90 + 28, 160 - 28), at(90 + 40, 160)};
      };
      GameObject& top = *e.engine->scene().find("top");
      auto [corner, beside] = frame();
      EXPECT_TRUE(near(corner, kGreen)) << render_test::describe(corner);
      EXPECT_FALSE(near(beside, kGreen)) << render_test::describe(beside);
      // Colour and turn change together after a frame has been drawn, so a value kept from that
      // frame would show up in one of the two points.
      c.color(top) = kRed;
      top.transform().setRotation(45);
      std::tie(corner, beside) = frame();
      // The turn uncovers the corner, so the blue sprite beneath shows there, while the red tip
      // now reaches the point beside.
      EXPECT_TRUE(near(corner, kBlue)) << "turned: " << render_test::describe(corner);
      EXPECT_TRUE(near(beside, kRed)) << "turned and red: " << render_test::describe(beside);
      // The way back is tested too, since the drawer now holds the red and turned values.
      c.color(top) = kGreen;
      top.transform().setRotation(0);
      std::tie(corner, beside) = frame();
      EXPECT_TRUE(near(corner, kGreen)) << "back: " << render_test::describe(corner);
      EXPECT_FALSE(near(beside, kGreen)) << "back: " << render_test::describe(beside);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
}

TEST(SpriteDrawingTest, AWindowsDrawerFollowsTheSceneFromFrameToFrame) {
  // One drawer for every frame, as a window has: objects arriving, hidden, shown and destroyed after
  // its first frame are drawn, or not, in the next.
  SmallEngine e(scene({kCamera, sprite("a", "Game", 0, "#0000ff"), sprite("b", "Game", 1, "#00ff00")}));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 180, 320, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  // Held by pointer so that it can be ended by hand before the renderer goes.
  auto drawer = std::make_unique<sdl::SceneDrawer>(renderer, true);
  // Draws a frame with the same drawer and reads the pixel at (90, 160), where the sprites
  // overlap.
  auto centre = [&] {
    drawer->draw(*e.engine, 1);
    SDL_RenderFlush(renderer);
    const auto* p = static_cast<const Uint8*>(surface->pixels) + 160 * surface->pitch + 90 * 4;
    return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  };
  GameObject& b = *e.engine->scene().find("b");
  EXPECT_TRUE(near(centre(), kGreen));
  b.setActive(false);
  EXPECT_TRUE(near(centre(), kBlue)) << "a hidden object";
  b.setActive(true);
  GameObject& copy = e.engine->scene().instantiate(b);
  copy.getComponent<SpriteRenderer>()->color = kRed;
  // Order 2 puts the copy above b, which has 1, so the centre turns red if the drawer notices the
  // new object.
  copy.getComponent<SpriteRenderer>()->orderInLayer = 2;
  EXPECT_TRUE(near(centre(), kRed)) << "an object made after the first frame";
  e.engine->scene().destroy(&copy);
  // destroy leaves the removal pending and this carries it out, so the object is gone before the
  // next draw. The copy reference must not be used after this.
  e.engine->scene().flushDestroyed();
  EXPECT_TRUE(near(centre(), kGreen)) << "a destroyed object";
  GameObject& holder = e.engine->scene().create("holder");
  // b stays switched on itself; it has to vanish because its new parent is inactive.
  b.setParent(&holder);
  holder.setActive(false);
  EXPECT_TRUE(near(centre(), kBlue)) << "an object under a hidden parent";
  // The drawer goes first, then the renderer, then the surface the renderer draws into: the
  // reverse of the order in which they were made.
  drawer.reset();
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
