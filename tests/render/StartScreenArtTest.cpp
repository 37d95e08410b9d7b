// The start screen's art: the sprites it shows are packed together on the first atlas pages, so the
// game's first frame uploads those pages and no others.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "platform/render/ArtPages.h"
#include "platform/render/Rendering.h"
#include "platform/render/SpriteCatalog.h"
#include "support/Launch.h"

TEST(StartScreenArt, TheFirstFrameDrawsOnlyFromThePagesOfTheListedSprites) {
  testing_support::Launch launch;
  eng::Engine& engine = launch.engine();
  const eng::SpriteCatalog& catalog = engine.sprites();
  std::set<int> listed;
  std::ifstream list(std::string(BRIVOLT_CONTENT_DIR) + "/art/start-screen.txt");
  ASSERT_TRUE(list);
  for (std::string line; std::getline(list, line);) {
    if (line.empty() || line[0] == '#') continue;
    const eng::SpriteFrame* f = catalog.find(line);
    ASSERT_NE(f, nullptr) << line;
    listed.insert(f->page);
  }
#ifndef __EMSCRIPTEN__
  EXPECT_LE(listed.size(), 2u) << "the listed sprites fill two pages";
#endif
  // A headless engine decodes a page when it first draws from it, once.
  ASSERT_EQ(catalog.art().decodedCount(), 0u);
  eng::captureFrame(engine);
  EXPECT_GT(catalog.art().decodedCount(), 0u);
  EXPECT_LE(catalog.art().decodedCount(), listed.size())
      << "the start screen shows a sprite on another page: add it to content/art/start-screen.txt";
}
