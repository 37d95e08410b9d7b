// Animators: clips reaching their keys, flag-driven and end-of-clip transitions, restarting on
// show, time scale, colour tracks, template copies and content errors.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Ui.h"
#include "support/TestContent.h"

using namespace eng;
using testing_support::TestContent;

namespace {

// A dialog: opens by growing from nothing, closes by shrinking when "isreverse" is set.
const char* kDialog = R"({"name": "Dialog", "components": [{"class": "Animator",
    "flags": {"isreverse": false},
    "states": [
      {"name": "open", "clip": {"duration": 0.25, "tracks": {"scale": [[0, [0, 0, 1]], [0.25, [1, 1, 1]]]}}},
      {"name": "close", "clip": {"duration": 0.5, "tracks": {"scale": [[0, [1, 1, 1]], [0.5, [0.2, 0.2, 1]]]}}}],
    "transitions": [{"from": "open", "to": "close", "when": "isreverse", "is": true}]}]})";

// Advances the engine in equal frames until the given time is covered. The small margin stops
// rounding from adding a frame: 0.2 seconds at 1/60 gives 12 frames, and 0.125 with a step of
// 0.125 gives exactly one. A time that is no multiple of the step is rounded up to a whole frame.
void run(Engine& engine, double seconds, double step = 1.0 / 60) {
  for (double t = 0; t < seconds - 1e-9; t += step) engine.frame(step);
}

// Registers the engine's components before each test, because the content names them by class.
// start loads scene 0 at once, so a test can look up objects without running a frame first.
struct AnimatorTest : ::testing::Test {
  void SetUp() override { registerEngineComponents(); }

  std::unique_ptr<Engine> start(const TestContent& content) {
    auto engine = std::make_unique<Engine>(content.path());
    engine->loadSceneNow(0);
    return engine;
  }
};

TEST_F(AnimatorTest, DialogOpensThenClosesWhenTheFlagIsSet) {
  TestContent content(std::string(R"({"objects": [)") + kDialog + "]}");
  auto engine = start(content);
  GameObject* dialog = engine->scene().find("Dialog");
  auto* anim = dialog->getComponent<Animator>();

  EXPECT_EQ(anim->currentState(), "open");
  EXPECT_FLOAT_EQ(dialog->transform().localScale().x, 0) << "the first key is applied before the first frame";

  // One frame reaches the middle of the 0.25 second opening clip, where the scale from 0 to 1
  // stands at 0.5.
  run(*engine, 0.125, 0.125);
  EXPECT_NEAR(dialog->transform().localScale().x, 0.5f, 1e-5f);
  // This brings the total to 0.325 seconds, past the clip's end, so the last key has to hold.
  run(*engine, 0.2);
  EXPECT_FLOAT_EQ(dialog->transform().localScale().x, 1);
  EXPECT_TRUE(anim->clipFinished());
  EXPECT_EQ(anim->currentState(), "open") << "a clip that does not loop holds its last key";

  anim->setBool("isreverse", true);
  EXPECT_TRUE(anim->getBool("isreverse"));
  // The transition and a full step of the new clip happen in the same frame: halfway through
  // closing, 1 - 0.5 * 0.8 = 0.6. Had the change used up the frame, the scale would still be 1.
  run(*engine, 0.25, 0.25);
  EXPECT_EQ(anim->currentState(), "close");
  EXPECT_NEAR(dialog->transform().localScale().x, 0.6f, 1e-5f);
  // 0.25 + 0.3 seconds is beyond the closing clip's 0.5.
  run(*engine, 0.3);
  EXPECT_FLOAT_EQ(dialog->transform().localScale().x, 0.2f) << "the closing clip ends on its last key";
  EXPECT_FLOAT_EQ(dialog->transform().localScale().z, 1);
  EXPECT_TRUE(anim->clipFinished());
}

TEST_F(AnimatorTest, HiddenAndShownAgainStartsFromTheFirstStateWithContentFlags) {
  TestContent content(std::string(R"({"objects": [)") + kDialog + "]}");
  auto engine = start(content);
  GameObject* dialog = engine->scene().find("Dialog");
  auto* anim = dialog->getComponent<Animator>();
  run(*engine, 0.3);
  anim->setBool("isreverse", true);
  // Long enough for the whole closing clip, so the dialog is at its final scale of 0.2 when it is
  // hidden.
  run(*engine, 0.6);
  ASSERT_EQ(anim->currentState(), "close");

  dialog->setActive(false);
  run(*engine, 0.1);
  EXPECT_FLOAT_EQ(dialog->transform().localScale().x, 0.2f) << "a hidden animator does not move";

  dialog->setActive(true);
  // No frame is run between showing the dialog and these checks: the restart, the flag's content
  // value and the first key must all apply within setActive.
  EXPECT_EQ(anim->currentState(), "open");
  EXPECT_FALSE(anim->getBool("isreverse"));
  EXPECT_FLOAT_EQ(dialog->transform().localScale().x, 0);
  // Runs past the end of the opening clip. A flag still true from before would have led to the
  // closing state by now.
  run(*engine, 0.3);
  EXPECT_EQ(anim->currentState(), "open") << "with the flag back at false the dialog stays open";
  EXPECT_FLOAT_EQ(dialog->transform().localScale().x, 1);

  // The same holds for the animator switched off and on, and for a parent hidden and shown.
  anim->setBool("isreverse", true);
  run(*engine, 0.1);
  anim->setEnabled(false);
  // Some way into closing, at about 0.84. The value is remembered rather than spelled out, since
  // what matters is that it does not change while the animator is off.
  float held = dialog->transform().localScale().x;
  run(*engine, 0.2);
  EXPECT_FLOAT_EQ(dialog->transform().localScale().x, held) << "a switched-off animator stands still";
  anim->setEnabled(true);
  EXPECT_EQ(anim->currentState(), "open");
  EXPECT_FALSE(anim->getBool("isreverse"));
}

// Two objects play the same one-second turn, one on scaled time and one on unscaled time, so a
// difference between them comes from the time scale. Frames of 0.125 are exact in binary and add
// no rounding error.
TEST_F(AnimatorTest, TimeScaleZeroFreezesScaledAnimatorsButNotUnscaledOnes) {
  TestContent content(R"({"objects": [
      {"name": "Game", "components": [{"class": "Animator",
        "states": [{"name": "spin", "clip": {"duration": 1, "loop": true, "tracks": {"rotation": [[0, 0], [1, 360]]}}}]}]},
      {"name": "Menu", "components": [{"class": "Animator", "unscaled": true,
        "states": [{"name": "spin", "clip": {"duration": 1, "loop": true, "tracks": {"rotation": [[0, 0], [1, 360]]}}}]}]}]})");
  auto engine = start(content);
  GameObject* game = engine->scene().find("Game");
  GameObject* menu = engine->scene().find("Menu");
  // A quarter of a second is a quarter turn, 90 degrees, for both while the scale is 1.
  run(*engine, 0.25, 0.125);
  EXPECT_NEAR(game->transform().localRotation(), 90, 1e-3f);
  EXPECT_NEAR(menu->transform().localRotation(), 90, 1e-3f);

  engine->time().setTimeScale(0);
  // The menu gains half a second and reaches 0.75 of its turn, 270 degrees; the game stays at
  // 0.25.
  run(*engine, 0.5, 0.125);
  EXPECT_NEAR(game->transform().localRotation(), 90, 1e-3f);
  EXPECT_NEAR(game->getComponent<Animator>()->stateTime(), 0.25f, 1e-5f);
  EXPECT_NEAR(menu->transform().localRotation(), 270, 1e-3f);

  engine->time().setTimeScale(0.5f);
  // At half scale the game gains 0.25 and reaches 180 degrees. The menu goes from 0.75 to 1.25
  // seconds, which wraps to 0.25.
  run(*engine, 0.5, 0.125);
  EXPECT_NEAR(game->transform().localRotation(), 180, 1e-3f);
  EXPECT_NEAR(menu->getComponent<Animator>()->stateTime(), 0.25f, 1e-4f) << "a looping clip wraps around";
}

TEST_F(AnimatorTest, EndOfClipTransitionsAndTheShieldPulse) {
  // The shield's arrival pulse: "anim" set starts it; it settles back once the flag is cleared.
  TestContent content(R"({"objects": [
      {"name": "Shield", "components": [{"class": "Animator",
        "flags": {"anim": false},
        "states": [
          {"name": "idle", "clip": {"loop": true, "tracks": {"scale": [[0, [1, 1]]]}}},
          {"name": "pulse", "clip": {"duration": 0.5, "tracks": {"scale": [[0, [1, 1]], [0.25, [1.3, 1.3], "easeOut"], [0.5, [1, 1], "easeIn"]]}}}],
        "transitions": [
          {"from": "idle", "to": "pulse", "when": "anim", "is": true},
          {"from": "pulse", "to": "idle", "when": "anim", "is": false, "onEnd": true}]}]},
      {"name": "Blink", "components": [{"class": "Animator",
        "states": [
          {"name": "a", "clip": {"duration": 0.2, "tracks": {"position": [[0, [0, 0]], [0.2, [1, 0]]]}}},
          {"name": "b", "clip": {"duration": 0.2, "tracks": {"position": [[0, [5, 5]], [0.2, [6, 5]]]}}}],
        "transitions": [{"from": "a", "to": "b", "onEnd": true}]}]}]})");
  auto engine = start(content);
  GameObject* shield = engine->scene().find("Shield");
  // A z that appears in no key, so a write to it by the two-value scale keys would show.
  shield->transform().setLocalScale({1, 1, 7});
  auto* anim = shield->getComponent<Animator>();

  GameObject* blink = engine->scene().find("Blink");
  anim->setBool("anim", true);
  // Two frames of 0.125 put the pulse on its middle key at 0.25. The other animator passes the end
  // of its 0.2 second clip in the second frame.
  run(*engine, 0.25, 0.125);
  EXPECT_EQ(blink->getComponent<Animator>()->currentState(), "b") << "the end of a clip leads on";
  // Exactly 5: the 0.05 seconds left over from the first clip are not carried into the next, which
  // would have given 5.25.
  EXPECT_FLOAT_EQ(blink->transform().localPosition().x, 5) << "the next state starts from its first key";
  EXPECT_EQ(anim->currentState(), "pulse");
  EXPECT_NEAR(shield->transform().localScale().x, 1.3f, 1e-5f);
  EXPECT_FLOAT_EQ(shield->transform().localScale().z, 7) << "keys with two values leave z alone";
  anim->setBool("anim", false);
  // The pulse stands at 0.375 of 0.5 seconds. Its way back needs both the cleared flag and the end
  // of the clip, so it stays in the state.
  run(*engine, 0.125, 0.125);
  EXPECT_EQ(anim->currentState(), "pulse") << "the pulse plays to its end";
  // The first of these two frames brings the pulse to 0.5 and lets it go back to idle.
  run(*engine, 0.25, 0.125);
  EXPECT_EQ(anim->currentState(), "idle");
  EXPECT_FLOAT_EQ(shield->transform().localScale().x, 1);

  // The second clip has run for more than 0.2 seconds by now and has no transition out, so it
  // holds its last key.
  EXPECT_FLOAT_EQ(blink->transform().localPosition().x, 6);

  // A flag the animator does not have is refused with a warning and changes nothing.
  std::string warned;
  // The sink writes to a local string by reference, so the former sink must be put back before the
  // test ends.
  auto old = log::setSink([&](log::Level, std::string_view m) { warned = std::string(m); });
  anim->setBool("isreverse", true);
  log::setSink(old);
  EXPECT_NE(warned.find("isreverse"), std::string::npos);
  // Asking for an unknown flag gives false, so the refused set has not created it.
  EXPECT_FALSE(anim->getBool("isreverse"));
}

// Samples a track directly, without an engine, to compare each ease with values worked out by
// hand.
TEST_F(AnimatorTest, EasesShapeTheWayIntoAKey) {
  AnimTrack track;
  track.property = AnimProperty::Alpha;
  track.components = 1;
  // The value goes from 0 to 1 in the first second and from 1 to 3 in the next. The unequal rises
  // show that an ease is scaled to its own segment.
  track.keys = {{0, {0}}, {1, {1}}, {2, {3}}};
  // Ease in squares the fraction: 0.5 gives 0.25, and at time 1.5 it gives 1 + 2 * 0.25 = 1.5.
  // Ease out mirrors it to 0.75. Ease in and out at 0.25 gives 2 * 0.0625 = 0.125. A step keeps
  // the earlier key's value until the next key. Times outside the keys give the first or last
  // value.
  struct Case {
    Ease ease;
    float time;
    float expected;
  } cases[] = {
      {Ease::Linear, 0.5f, 0.5f},
      {Ease::EaseIn, 0.5f, 0.25f},
      {Ease::EaseOut, 0.5f, 0.75f},
      {Ease::EaseInOut, 0.25f, 0.125f},
      {Ease::EaseInOut, 0.75f, 0.875f},
      {Ease::Step, 0.9f, 0},
      {Ease::Linear, 1.5f, 2},
      {Ease::EaseIn, 1.5f, 1.5f},
      {Ease::Linear, -1, 0},
      {Ease::Linear, 9, 3},
  };
  for (const Case& c : cases) {
    // The ease of a key shapes the segment that ends on it: set it on the key the time falls before.
    track.keys[1].ease = c.time <= 1 ? c.ease : Ease::Linear;
    // The key not under test is set back to linear, so no ease is left over from the case before.
    track.keys[2].ease = c.time > 1 ? c.ease : Ease::Linear;
    EXPECT_NEAR(track.sample(c.time)[0], c.expected, 1e-5f) << "ease " << static_cast<int>(c.ease) << " at " << c.time;
  }
}

TEST_F(AnimatorTest, ColourTracksReachSpritesImagesAndTextsOfTargetChildren) {
  // The registry is shared by the whole process and may already hold these classes from another
  // test, so a name is added only if absent. The pointer argument is null and serves just to carry
  // the type.
  auto ensure = [](auto* type, const char* name) {
    using T = std::remove_pointer_t<decltype(type)>;
    if (!Registry::instance().find(name)) Registry::instance().add<T>(name);
  };
  ensure(static_cast<SpriteRenderer*>(nullptr), "SpriteRenderer");
  ensure(static_cast<Image*>(nullptr), "Image");
  ensure(static_cast<Text*>(nullptr), "Text");
  // The panel starts inactive, so the coloured components can be attached before its animator
  // starts. In the track name, the part before the colon is the path to a child and the part after
  // it is the property.
  TestContent content(R"({"objects": [
      {"name": "Panel", "active": false, "components": [{"class": "Animator",
        "states": [{"name": "fade", "clip": {"duration": 1, "tracks": {
          "color": [[0, [1, 0, 0, 1]], [1, [0, 0, 1, 0.5]]],
          "Box/Label:alpha": [[0, 0], [1, 1]]}}}]}],
       "children": [{"name": "Box", "children": [{"name": "Label"}]}]}]})");
  auto engine = start(content);
  GameObject* panel = engine->scene().roots().front().get();
  GameObject* label = panel->findChild("Box/Label");
  auto* sprite = panel->addComponent<SpriteRenderer>();
  auto* image = label->addComponent<Image>();
  auto* text = label->addComponent<Text>();
  // A colour unlike the defaults, so a track that overwrote more than alpha would be noticed.
  image->color = {0.3f, 0.4f, 0.5f, 1};

  // Showing the panel applies the first keys at once, before a frame runs: the sprite turns red
  // and the text transparent.
  panel->setActive(true);
  EXPECT_EQ(sprite->color, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(text->color.a, 0);
  // Halfway through, red has gone from 1 to 0.5 and the sprite's alpha from 1 to 0.75. The single
  // alpha track drives both the image and the text on the label.
  run(*engine, 0.5, 0.25);
  EXPECT_NEAR(sprite->color.r, 0.5f, 1e-5f);
  EXPECT_NEAR(sprite->color.a, 0.75f, 1e-5f);
  EXPECT_NEAR(image->color.a, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(image->color.g, 0.4f) << "an alpha track leaves the colour itself alone";
  EXPECT_NEAR(text->color.a, 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, PlacedCopiesAreIndependentAndOverridesDoNotReachTheTemplate) {
  TestContent content(R"({"objects": [
      {"name": "A", "template": "dialog"},
      {"name": "B", "template": "dialog", "override": [{"class": "Animator", "flags": {"isreverse": true}}]}]})");
  // Written before the engine starts, since loading the scene needs the template to place both
  // objects.
  content.write("templates/dialog.json", kDialog);
  auto engine = start(content);
  auto* a = engine->scene().find("A")->getComponent<Animator>();
  auto* b = engine->scene().find("B")->getComponent<Animator>();
  EXPECT_EQ(a->controller().states.size(), 2u);
  EXPECT_FALSE(a->getBool("isreverse"));
  EXPECT_TRUE(b->getBool("isreverse"));
  // The override on B must change its own copy, not the shared prototype from which the third copy
  // is made next.
  EXPECT_FALSE(engine->content().prototype("dialog").getComponent<Animator>()->getBool("isreverse"));

  GameObject& c = engine->scene().instantiate(engine->content().prototype("dialog"));
  // B carries its flag from the start and leaves for closing during this run, while A and the new
  // copy finish opening.
  run(*engine, 0.3);
  a->setBool("isreverse", true);
  run(*engine, 0.1);
  EXPECT_EQ(a->currentState(), "close");
  EXPECT_EQ(b->currentState(), "close");
  // A's flag was set after this copy was made, so a flag shared between copies would have closed
  // it too.
  EXPECT_EQ(c.getComponent<Animator>()->currentState(), "open") << "flags belong to each copy";
}

// Each case puts one mistake into otherwise valid animator content and expects the load to fail
// with a message that tells what is wrong and where.
TEST_F(AnimatorTest, BrokenAnimatorContentIsRefusedWithItsPlace) {
  struct Case {
    const char* animator;
    // A fragment of the message, so the rest of its wording may change without breaking the test.
    const char* expected;
  } cases[] = {
      {R"("states": [{"name": "s", "clip": {"tracks": {"size": [[0, 1]]}}}])", "unknown animated property"},
      {R"("states": [{"name": "s", "clip": {"tracks": {"alpha": [[0.5, 1], [0.2, 0]]}}}])", "time order"},
      {R"("states": [{"name": "s", "clip": {"tracks": {"alpha": [[0, 1, "bouncy"]]}}}])", "expected an ease"},
      {R"("states": [{"name": "s", "clip": {"duration": 0.1, "tracks": {"alpha": [[0.5, 1]]}}}])", "after the end"},
      {R"("states": [{"name": "s", "clip": {"tracks": {"scale": [[0, [1, 1]], [1, [1, 1, 1]]]}}}])", "as many values"},
      {R"("states": [{"name": "s"}, {"name": "s"}])", "named twice"},
      {R"("states": [{"name": "s", "clip": {"lenght": 1}}])", "unknown property \"lenght\""},
      {R"("states": [{"name": "s"}], "transitions": [{"to": "t", "onEnd": true}])", "no state \"t\""},
      {R"("states": [{"name": "s"}], "transitions": [{"to": "s", "when": "isreverse"}])", "not among"},
      {R"("states": [{"name": "s"}], "transitions": [{"to": "s"}])", "needs a flag"},
  };
  for (const Case& c : cases) {
    TestContent content(std::string(R"({"objects": [{"name": "X", "components": [{"class": "Animator", )") +
                        c.animator + "}]}]}");
    // A new engine for each case, built outside the try block: the refusal has to come from
    // loading the scene.
    Engine engine(content.path());
    try {
      engine.loadSceneNow(0);
      // Records the failure and carries on, so one accepted case does not hide the results of the
      // others.
      ADD_FAILURE() << "accepted: " << c.animator;
    } catch (const ContentError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
      // The message must also carry the path to the component, not just the reason.
      EXPECT_NE(what.find("/components/0/"), std::string::npos) << what;
    }
  }
}

}  // namespace
