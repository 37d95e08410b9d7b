// The level stream's order on its own: the two-pass shuffle, the pools admitted by level, and the
// sorting layers of a placed section.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/GameComponents.h"
#include "core/GameManager.h"
#include "core/LevelsManager.h"
#include "platform/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/store/MemoryStore.h"
#include "support/TestContent.h"

namespace {

// A hub with a level manager whose five pools hold `n` copies of one template each.
std::string hubScene(int n) {
  // Builds a JSON array of `n` references to one template: `n` = 2 and "ve" give ["@t/ve",
  // "@t/ve"], and `n` = 0 gives an empty array. The separator goes before every entry but the
  // first, so there is no trailing comma.
  auto pool = [n](const char* t) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) s += std::string(i ? ", " : "") + "\"@t/" + t + "\"";
    return s + "]";
  };
  return R"({"objects": [{"name": "Hub", "components": [{"class": "GameManager"}, {"class": "LevelsManager",
      "levelSizeY": 10, "veryEasy": )" +
         pool("ve") + R"(, "Easy": )" + pool("e") + R"(, "Medium": )" + pool("m") + R"(, "Hard": )" + pool("h") +
         R"(, "complex": )" + pool("c") + R"(}],
      "children": [{"name": "GameplayUI", "children": [{"name": "LevelPlaceholder", "children": [
        {"name": "Level", "components": [{"class": "Text", "text": "0"}]}]}]}]}]})";
}

// The engine is given a pointer to `store` and the path of `content`, so it is declared last:
// members are destroyed in reverse order, and the engine goes while both still exist.
struct StreamTest : ::testing::Test {
  testing_support::TestContent content;
  eng::MemoryStore store;
  std::unique_ptr<eng::Engine> engine;

  // Content and the stored level have to be in place before the engine loads the scene. A test may
  // launch repeatedly; each launch replaces the engine, so references taken from `lm()` earlier
  // must not be used afterwards.
  void launch(int perPool, int storedLevel = 0, uint64_t seed = 1) {
    game::registerGameComponents();
    // Each template's root is named after its pool, which is how `makeUp` and the order checks
    // tell where a section came from.
    for (const char* t : {"ve", "e", "m", "h", "c"})
      content.write(std::string("templates/t/") + t + ".json",
                    std::string(R"({"name": ")") + t + R"(", "children": [{"name": "Slot", "components": [
                        {"class": "SpriteRenderer"}]}]})");
    content.write("scenes/a.json", hubScene(perPool));
    // The store outlives the launches of one test, so the level is written each time, 0 included.
    store.setInt("lvl", storedLevel);
    engine = std::make_unique<eng::Engine>(content.path(), &store, seed);
    engine->loadSceneNow(0);
    engine->frame(0.02);
  }
  game::LevelsManager& lm() { return *game::GameManager::gm->lm; }
  // Counts section names over positions [from, to). `to` is clamped to the order's size, so the
  // default covers everything; a pool with no section in the range gets no entry.
  std::map<std::string, int> makeUp(size_t from = 0, size_t to = SIZE_MAX) {
    std::map<std::string, int> out;
    auto& order = lm().newarray;
    for (size_t i = from; i < std::min(to, order.size()); ++i) ++out[order[i]->name()];
    return out;
  }
};

TEST_F(StreamTest, TheShuffleKeepsTheFirstTwentyPositionsToTheEasierPools) {
  // Several seeds, because a single shuffle could meet the rule by luck.
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    launch(20, 0, seed);
    lm().Shuffle();
    ASSERT_EQ(lm().newarray.size(), 100u);
    auto first = makeUp(0, 20);
    // `count` on a map is 0 or 1 for a key, so a sum of 0 means neither name occurs at all.
    EXPECT_EQ(first.count("h") + first.count("c"), 0u) << "hard sections only from position 20 on";
    auto all = makeUp();
    for (const char* t : {"ve", "e", "m", "h", "c"}) EXPECT_EQ(all[t], 20) << t << ": nothing lost or doubled";
    auto rest = makeUp(20);
    EXPECT_EQ(rest["h"] + rest["c"], 40);
  }
}

TEST_F(StreamTest, HarderPoolsAreAdmittedAsTheLevelPassesTheThresholds) {
  // Pools of 20: the thresholds are 14, 30, 48 and 64.
  struct Case {
    const char* levelText;
    int stage;
    size_t length;  // of the order the check leaves
  };
  // The levels sit on and just below thresholds. Stage k leaves the first k + 1 pools, 20 sections
  // each: level 30 is stage 2, so 3 × 20 = 60. Stage 0 leaves the shuffled 100 alone. `FinalLvl`
  // is static and reached stages are not applied again, so each case relies on its own launch to
  // begin at stage 0.
  for (const Case& c : {Case{"13", 0, 100}, Case{"14", 1, 40}, Case{"29", 1, 40}, Case{"30", 2, 60}, Case{"48", 3, 80},
                        Case{"64", 4, 100}}) {
    SCOPED_TRACE(std::string("level ") + c.levelText);
    launch(20);
    lm().Shuffle();
    lm().LevelText->text = c.levelText;
    lm().updateLevel(false);
    EXPECT_EQ(game::LevelsManager::FinalLvl, c.stage);
    ASSERT_EQ(lm().newarray.size(), c.length);
    if (c.stage > 0) {
      // In pool order, unshuffled.
      const char* order[] = {"ve", "e", "m", "h", "c"};
      // Integer division maps positions to pools: 0 to 19 are "ve", 20 to 39 are "e", and so on.
      for (size_t i = 0; i < c.length; ++i) EXPECT_EQ(lm().newarray[i]->name(), order[i / 20]) << i;
    }
  }
}

TEST_F(StreamTest, StagesReachedAreNotAppliedAgain) {
  launch(20, 30);  // the previous run reached level 30
  // The test has not set the level text yet, so stage 2 here comes from the stored level 30. Level
  // 31 then adds no stage, while 48 reaches stage 3 and cuts the order to 4 × 20 = 80.
  lm().updateLevel(true);
  EXPECT_EQ(game::LevelsManager::FinalLvl, 2);
  lm().Shuffle();
  lm().LevelText->text = "31";
  lm().updateLevel(false);
  EXPECT_EQ(game::LevelsManager::FinalLvl, 2);
  EXPECT_EQ(lm().newarray.size(), 100u) << "the shuffled order stays until the next stage";
  lm().LevelText->text = "48";
  lm().updateLevel(false);
  EXPECT_EQ(game::LevelsManager::FinalLvl, 3);
  EXPECT_EQ(lm().newarray.size(), 80u);
}

TEST_F(StreamTest, SortingLayersChangeThreeLevelsDownAndNoFurther) {
  launch(1);
  eng::Scene& scene = engine->scene();
  eng::GameObject& root = scene.create("Section");
  eng::GameObject* parent = &root;
  std::vector<eng::SpriteRenderer*> depth;  // index = levels below the root
  depth.push_back(root.addComponent<eng::SpriteRenderer>());
  for (int d = 1; d <= 4; ++d) {
    // `parent` moves on to each new object, so the four form a chain rather than siblings and
    // index d in `depth` is d levels below the root.
    parent = &scene.create("Depth" + std::to_string(d), parent);
    depth.push_back(parent->addComponent<eng::SpriteRenderer>());
  }
  lm().SetOrderLayer(&root, "OldLevel");
  EXPECT_EQ(depth[0]->sortingLayer, "Default") << "the root keeps its layer";
  for (int d = 1; d <= 3; ++d) EXPECT_EQ(depth[d]->sortingLayer, "OldLevel") << "depth " << d;
  EXPECT_EQ(depth[4]->sortingLayer, "Default") << "four levels down keeps its layer";
  lm().SetOrderLayer(nullptr, "OldLevel");  // nothing to do, and no failure
}

}  // namespace
