// What the climb leaves behind: spawned obstacles that can never come back into view are destroyed,
// and everything that still may, or belongs to a section, stays.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/Camera.h"
#include "support/Launch.h"

namespace {

using testing_support::Launch;

// A run a second in, and where its camera's view lies.
struct RunInView {
  Launch game;
  eng::Vec2 c{};
  float bottom = 0, left = 0, right = 0;
  RunInView() {
    game.play();
    game.seconds(1);
    if (eng::Camera* cam = eng::Camera::main()) {
      c = cam->transform().position().xy();
      bottom = c.y - cam->halfHeight();
      left = c.x - cam->halfWidth();
      right = c.x + cam->halfWidth();
    }
  }
};

TEST(StraySweep, ObstaclesThatCanNeverComeBackAreDestroyedAndTheRestStay) {
  RunInView view;
  ASSERT_NE(eng::Camera::main(), nullptr);
  Launch& game = view.game;
  const eng::Vec2 c = view.c;
  const float bottom = view.bottom, left = view.left, right = view.right;
  // Shots fly along their own x axis: rotation 0 flies right, 90 up.
  const std::string section = game.engine().content().templateFolder("sections/veryEasy").front();
  struct Case {
    const char* what;
    std::string templateName;
    eng::Vec2 at;
    float rotation;
    bool destroyed;
  };
  const Case cases[] = {
      {"a ball falling far below the view", "obstacles/fountain-ball", {c.x, bottom - 60}, 0, true},
      {"a ball falling a section below the view", "obstacles/fountain-ball", {c.x, bottom - 16}, 0, false},
      {"a rain drop falling far below the view", "obstacles/raindrop", {c.x, bottom - 60}, 0, true},
      {"a shot sinking far below the view", "obstacles/turret-shot", {c.x, bottom - 60}, -90, true},
      {"a shot rising from far below the view", "obstacles/turret-shot", {c.x, bottom - 60}, 90, false},
      {"a shot flying away far right of the view", "obstacles/turret-shot", {right + 60, c.y}, 0, true},
      {"a shot flying back from far left of the view", "obstacles/turret-shot", {left - 60, c.y}, 0, false},
      {"a shot flying away just right of the view", "obstacles/turret-shot", {right + 2, c.y}, 0, false},
      {"a section far below the view", section, {0, bottom - 60}, 0, false},
  };
  std::vector<eng::Ref<eng::GameObject>> placed;
  for (const Case& k : cases)
    placed.emplace_back(&game.engine().scene().instantiate(game.engine().content().prototype(k.templateName),
                                                           eng::Vec3(k.at), k.rotation));
  // The section's own obstacles far down go with their section, not on their own.
  std::vector<eng::Ref<eng::GameObject>> sectionParts;
  placed.back()->visit([&](eng::GameObject& o) {
    if (&o != placed.back().get()) sectionParts.emplace_back(&o);
  });
  ASSERT_FALSE(sectionParts.empty());
  game.seconds(0.5);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(!placed[i], cases[i].destroyed) << cases[i].what;
  for (auto& part : sectionParts) EXPECT_TRUE(part) << "a part of the section far below";
}

// The sweep keeps its list of candidates between frames: a thing tagged an obstacle after it was
// placed must be swept all the same, and an obstacle untagged before it sinks must stay.
TEST(StraySweep, AThingTaggedAnObstacleLaterIsSweptAndOneUntaggedStays) {
  RunInView view;
  ASSERT_NE(eng::Camera::main(), nullptr);
  Launch& game = view.game;
  const eng::Vec2 c = view.c;
  const eng::Vec3 farBelow(eng::Vec2{c.x, view.bottom - 60});
  eng::Scene& scene = game.engine().scene();
  const eng::GameObject& ball = game.engine().content().prototype("obstacles/fountain-ball");
  ASSERT_EQ(ball.tag(), "Obstacle");
  eng::Ref<eng::GameObject> later(&scene.instantiate(ball, farBelow, 0));
  later->setTag("Untagged");
  eng::Ref<eng::GameObject> untagged(&scene.instantiate(ball, eng::Vec3(c), 0));
  game.seconds(0.25);
  ASSERT_TRUE(later) << "not an obstacle yet";
  ASSERT_TRUE(untagged) << "in view";
  later->setTag("Obstacle");
  untagged->setTag("Untagged");
  untagged->transform().setPosition(farBelow);
  game.seconds(0.25);
  EXPECT_FALSE(later) << "tagged an obstacle while far below";
  EXPECT_TRUE(untagged) << "no longer an obstacle when it sank";
}

}  // namespace
