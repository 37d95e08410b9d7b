// The loading dots over whole cycles and long frames, and the star colours outside the rate
// dialog's own controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameComponents.h"
#include "menus/Rating.h"
#include "menus/loadingSc.h"
#include "platform/Engine.h"
#include "platform/ui/Ui.h"
#include "support/Launch.h"
#include "support/TestContent.h"

namespace {

// Drives one loadingSc beside a Text, with frame lengths chosen by each test. The count starts at
// 5 and falls by the frame time; each whole second passed adds a dot, and a frame that ends
// between 0 and 1 sets it back to 5. The components must be registered before the scene loads,
// since the scene names them by string.
struct Dots : ::testing::Test {
  testing_support::TestContent content{R"({"objects": [{"name": "Dots", "components": [
      {"class": "Text", "text": "Loading"}, {"class": "loadingSc"}]}]})"};
  std::unique_ptr<eng::Engine> engine;
  void SetUp() override {
    game::registerGameComponents();
    engine = std::make_unique<eng::Engine>(content.path());
    engine->loadSceneNow(0);
    object = engine->scene().find("Dots");
  }
  eng::GameObject* object = nullptr;
  eng::GameObject& dots() { return *object; }
  std::string label() { return dots().getComponent<eng::Text>()->text; }
  float count() { return dots().getComponent<game::loadingSc>()->count; }
};

TEST_F(Dots, GrowEachSecondAndStartOverAfterFour) {
  // Frames of 1/8 s (exact in binary): eight frames to a second.
  struct Sample {
    int frames;  // frames so far
    std::string label;
  };
  const std::vector<Sample> samples = {{1, "."},     {8, "."},     {9, ".."},    {16, ".."}, {17, "..."}, {24, "..."},
                                       {25, "...."}, {32, "...."}, {33, "...."}, {34, "."},  {42, ".."}};
  // Runs on across the samples, as their frame numbers count from the start. Frame 8 leaves the
  // count at 4 with one dot, frame 9 at 3.875 with two. Frame 33 reaches 0.875 and resets the
  // count but keeps four dots, so the single dot returns at frame 34.
  int done = 0;
  for (const Sample& s : samples) {
    for (; done < s.frames; ++done) engine->frame(0.125);
    EXPECT_EQ(label(), s.label) << "after " << s.frames << " frames";
  }
}

TEST_F(Dots, TheFrameThatFallsBelowOneStartsTheCountOver) {
  engine->frame(3.875);  // count 1.125: four dots
  EXPECT_EQ(label(), "....");
  engine->frame(0.25);  // 0.875: over again, label kept
  EXPECT_EQ(label(), "....");
  EXPECT_EQ(count(), 5);
  engine->frame(0.125);
  EXPECT_EQ(label(), ".");
}

TEST_F(Dots, AFrameThatSkipsPastZeroLeavesTheCountThere) {
  engine->frame(3.5);  // 1.5
  engine->frame(2);    // -0.5
  EXPECT_EQ(label(), "....");
  EXPECT_LT(count(), 0);
  // The count goes on to -1.5. The restart needs a frame that ends between 0 and 1, and this count
  // has already jumped over that range, so the label stays at four dots.
  engine->frame(1);
  EXPECT_EQ(label(), "....");
  EXPECT_LT(count(), -1);
}

TEST_F(Dots, StandStillWhileHiddenOrWhileTimeIsStopped) {
  engine->frame(1.5);  // 3.5: ".."
  dots().setActive(false);
  engine->frame(2);
  dots().setActive(true);
  engine->frame(0.125);
  // 3.5 less the one visible frame of 0.125; the two hidden seconds took nothing. These values are
  // exact in binary, so plain equality holds.
  EXPECT_EQ(count(), 3.375f);
  engine->time().setTimeScale(0);
  engine->frame(2);
  EXPECT_EQ(count(), 3.375f);
  EXPECT_EQ(label(), "..");
}

TEST(Stars, PickedCountsFromOneAndStopsAtTheLastStar) {
  testing_support::TestContent content{R"({"objects": [{"name": "Row", "id": "row",
      "components": [{"class": "Rating", "stars": ["#s1", "#s2", "#s3"]}], "children": [
      {"name": "S1", "id": "s1", "components": [{"class": "Image"}]},
      {"name": "S2", "id": "s2", "components": [{"class": "Image"}]},
      {"name": "S3", "id": "s3", "components": [{"class": "Image"}]}]}]})"};
  game::registerGameComponents();
  eng::Engine engine(content.path());
  engine.loadSceneNow(0);
  game::Rating& rating = *engine.scene().find("Row")->getComponent<game::Rating>();
  auto picked = [&] {
    std::string s;
    // 'w' says only that a star is not in the picked colour; the loop at the end checks that it is
    // really white.
    for (auto& star : rating.stars) s += star->getComponent<eng::Image>()->color == game::Rating::kPicked ? 'Y' : 'w';
    return s;
  };
  struct Case {
    int star;
    const char* expected;
  };
  // The same row is used throughout, so each call must repaint every star: 1 after 9 has to take
  // two back. Numbers past the row fill it, and 0 or less clears it.
  for (Case c : {Case{2, "YYw"}, Case{0, "www"}, Case{3, "YYY"}, Case{9, "YYY"}, Case{1, "Yww"}, Case{-1, "www"}}) {
    rating.RateStar(c.star);
    EXPECT_EQ(picked(), c.expected) << "RateStar(" << c.star << ")";
  }
  // The last case was -1, so all three stars are unpicked here and each is compared with white.
  for (auto& star : rating.stars) {
    if (star->getComponent<eng::Image>()->color != game::Rating::kPicked) {
      EXPECT_EQ(star->getComponent<eng::Image>()->color, (eng::Color{1, 1, 1, 1}));
    }
  }
}

}  // namespace
