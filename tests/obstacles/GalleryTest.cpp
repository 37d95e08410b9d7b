// The obstacle gallery: every template loads, stands in its place and behaves there as in a section.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameComponents.h"
#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"
#include "platform/store/MemoryStore.h"

using eng::GameObject;

namespace {

constexpr int kGalleryScene = 2;

struct Gallery {
  eng::MemoryStore store;
  std::unique_ptr<eng::Engine> engine;
  Gallery() {
    game::registerGameComponents();
    engine = std::make_unique<eng::Engine>(BRIVOLT_CONTENT_DIR, &store);
    eng::installRendering(*engine, true);
    engine->loadSceneNow(kGalleryScene);
  }
  void run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) engine->frame(1.0 / 60);
  }
};

TEST(Gallery, ShowsEveryObstacleTemplate) {
  Gallery g;
  std::set<std::string> shown;
  for (auto& r : g.engine->scene().roots()) shown.insert(r->name());
  // Parts placed by other templates (shots, drops, balls) are not shown on their own.
  const std::set<std::string> parts{"fountain-ball", "raindrop", "turret-shot", "cleanup-wall"};
  int templates = 0;
  for (auto& f :
       std::filesystem::directory_iterator(std::filesystem::path(BRIVOLT_CONTENT_DIR) / "templates/obstacles")) {
    std::string name = f.path().stem().string();
    ++templates;
    g.engine->content().prototype("obstacles/" + name);  // loads without a content error
    if (!parts.count(name)) {
      EXPECT_TRUE(shown.count(name)) << name << " is missing from the gallery";
    }
  }
  EXPECT_GE(templates, 17);
}

TEST(Gallery, RunsQuietlyAndTheCleanUpWallKeepsItTidy) {
  std::vector<std::string> problems;
  auto old = eng::log::setSink([&](eng::log::Level level, std::string_view line) {
    if (level != eng::log::Level::Info) problems.emplace_back(line);
  });
  Gallery g;
  auto count = [&] {
    size_t n = 0;
    for (auto& r : g.engine->scene().roots()) r->visit([&](GameObject&) { ++n; });
    return n;
  };
  g.run(10);
  size_t after10 = count();
  g.run(20);
  eng::log::setSink(old);
  EXPECT_TRUE(problems.empty()) << problems.front();
  // Balls, drops and shots keep coming; what leaves the wall's area goes, so the scene stops growing.
  EXPECT_LT(count(), after10 + after10 / 4);
}

}  // namespace
