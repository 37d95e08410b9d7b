// Taps on objects: a press reaches OnTap of the object whose collider is topmost under it, and
// never goes through an interface control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/render/Rendering.h"
#include "platform/scene/Registry.h"
#include "support/TestContent.h"

using namespace eng;

namespace {

// Every TapRecorder appends here, in the order the engine calls them. The tests compare the whole
// list, so a repeated tap, a missing one or a wrong order each fails.
std::vector<std::string> g_taps;

class TapRecorder : public Behaviour {
 public:
  // Tells apart several recorders on one object: with label "a" on Front the entry is "Front.a",
  // without a label it is just the object's name.
  std::string label;
  void OnTap() override { g_taps.push_back(gameObject().name() + (label.empty() ? "" : "." + label)); }
  // Writes a fixed word, not the object's name. The button's onClick targets the recorder on
  // Under, which also lies beneath the button, so "button" means the click arrived and "Under"
  // would mean the press went through.
  void clicked() { g_taps.push_back("button"); }
};

// A 180×320 screen showing 10 world units of height around the origin: 32 pixels a unit, the
// world origin at pixel (90, 160). The button sits on screen x 40..140, y 35..85 (interface y runs down).
const char* kScene = R"({"objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": [{"class": "Camera", "orthographicSize": 5}]},
    {"name": "Back", "components": [{"class": "BoxCollider2D", "size": [2, 2]}, {"class": "TapRecorder"}]},
    {"name": "Front", "components": [{"class": "BoxCollider2D", "size": [1, 1]},
        {"class": "TapRecorder", "label": "a"}, {"class": "TapRecorder", "label": "off", "enabled": false},
        {"class": "TapRecorder", "label": "b"}]},
    {"name": "Hidden", "active": false, "position": [0, -3],
     "components": [{"class": "BoxCollider2D", "size": [1, 1]}, {"class": "TapRecorder"}]},
    {"name": "Parent", "position": [2, -3], "components": [{"class": "TapRecorder"}],
     "children": [{"name": "Child", "components": [{"class": "CircleCollider2D", "radius": 0.5}, {"class": "TapRecorder"}]}]},
    {"name": "Under", "id": "under", "position": [0, 3.125],
     "components": [{"class": "BoxCollider2D", "size": [4, 1]}, {"class": "TapRecorder"}]},
    {"name": "UI", "components": [{"class": "Canvas"}], "children": [
      {"name": "Button", "components": [
        {"class": "RectTransform", "anchoredPosition": [0, -600], "sizeDelta": [600, 300]},
        {"class": "Image"},
        {"class": "Button", "onClick": [{"target": "#under", "op": "clicked"}]}]}]}]})";

struct ObjectTapTest : ::testing::Test {
  void SetUp() override {
    // Both registrations come before any scene loads, because the scene text names the class, its
    // label field and the clicked op by string.
    registerEngineComponents();
    Registry::instance()
        .add<TapRecorder>("TapRecorder")
        .field("label", &TapRecorder::label)
        .op("clicked", &TapRecorder::clicked);
    g_taps.clear();
  }
};

TEST_F(ObjectTapTest, TheTopmostColliderUnderThePressIsTapped) {
  struct Case {
    const char* what;
    Vec2 screen;
    // Entries in call order; an empty list means that no recorder may hear the press.
    std::vector<std::string> expected;
  } cases[] = {
      {"on the front box: each of its live behaviours, in order", {90, 160}, {"Front.a", "Front.b"}},
      {"on the back box beside the front one", {90 + 24, 160 - 24}, {"Back"}},
      {"on nothing", {10, 300}, {}},
      {"where a hidden object lies", {90, 160 + 96}, {}},
      {"on a child's collider: the child, not its parent", {90 + 64, 160 + 96}, {"Child"}},
      {"on the button over an object: the button only", {90, 60}, {"button"}},
      {"on the object beside the button", {30, 60}, {"Under"}},
  };
  // Each case builds its own engine and scene, so no press or tap carries over from the case
  // before. The offsets are pixels at 32 to the unit: Front reaches 16 from the centre and Back
  // 32, so a press 24 away on both axes misses Front and hits Back.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TestContent content(kScene);
    Engine engine(content.path());
    engine.screen() = {180, 320};
    installRendering(engine, true);
    engine.loadSceneNow(0);
    engine.frame(0.02);
    // Drops whatever the warm-up frame recorded, so that the list holds only what this press
    // causes.
    g_taps.clear();

    engine.input().press(c.screen);
    engine.frame(0.02);
    engine.input().release();
    engine.frame(0.02);
    // One more frame after the release, so a late or second tap would still land in the list
    // before it is compared.
    engine.frame(0.02);
    EXPECT_EQ(g_taps, c.expected);
  }
}

TEST_F(ObjectTapTest, APressInAMarginTapsNothingOfTheWorld) {
  // 360×320 shows the 180×320 field in its middle (x 90..270): a collider reaching past the field's
  // edge is tapped inside the field and not beside it.
  testing_support::TestContent content(R"({"objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "components": [{"class": "Camera", "orthographicSize": 5}]},
      {"name": "Bar", "components": [{"class": "BoxCollider2D", "size": [12, 1]}, {"class": "TapRecorder"}]}]})");
  Engine engine(content.path());
  engine.screen() = {360, 320};
  installRendering(engine, true);
  engine.loadSceneNow(0);
  // The bar is 12 units or 384 pixels wide, so around the centre at x 180 it covers all three
  // presses. Only x 95 lies within the field's 90..270. The list is not cleared between presses,
  // so a single "Bar" is the total for all three.
  for (Vec2 at : {Vec2{95, 160}, Vec2{80, 160}, Vec2{280, 160}}) {
    engine.input().press(at);
    engine.frame(0.02);
    engine.input().release();
    engine.frame(0.02);
  }
  EXPECT_EQ(g_taps, (std::vector<std::string>{"Bar"}));
}

TEST_F(ObjectTapTest, OnlyAFreshPressTaps) {
  testing_support::TestContent content(kScene);
  Engine engine(content.path());
  engine.screen() = {180, 320};
  engine.loadSceneNow(0);
  engine.input().press({90 + 24, 160 - 24});
  engine.frame(0.02);
  engine.input().move({90, 160});  // dragged onto the front box while held
  engine.frame(0.02);
  engine.frame(0.02);
  // Front would have added two entries had the drag counted as a press.
  EXPECT_EQ(g_taps, (std::vector<std::string>{"Back"}));

  // The game stopped (time scale 0) still hears taps.
  engine.input().release();
  // A frame passes with the finger up, so that the press below counts as a new one.
  engine.frame(0.02);
  engine.time().setTimeScale(0);
  engine.input().press({90, 160});
  engine.frame(0.02);
  // The list still holds the first tap, so the stopped game adds just Front's two live recorders.
  EXPECT_EQ(g_taps, (std::vector<std::string>{"Back", "Front.a", "Front.b"}));
}

}  // namespace
