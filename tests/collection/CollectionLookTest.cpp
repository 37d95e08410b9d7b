// What the collection screen shows around the viewed item: each tile's state, a buy the balance
// cannot pay for, and the moment an item unlocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/CollectionTiles.h"
#include "platform/ui/Ui.h"
#include "support/Launch.h"

using testing_support::Launch;
using testing_support::Stored;

namespace {

// The states of an item as they stand in the stored record "cvbnm", one number per character.
constexpr float kChosen = 1.1f, kOwned = 9.9f, kLocked = 7.7f;
// Positions in the character lists, one for each way to unlock. A video count of -1 marks an item
// sold for gems.
constexpr int kGemCharacter = 1, kVideoCharacter = 2;

std::string tile(int i, const std::string& part = "") {
  return "Characters/Tile" + std::to_string(i) + (part.empty() ? "" : "/" + part);
}

float artAlpha(Launch& g, int i) { return g.object("CharSelect", tile(i, "Art"))->getComponent<eng::Image>()->color.a; }

// Horizontal centre of the Buy control on screen, which the shake test follows from frame to
// frame.
float buyX(Launch& g) { return eng::ui::screenRect(*g.object("CharSelect", "Buy")).center().x; }

TEST(CollectionTiles, EachTileShowsWhetherItsItemIsChosenOwnedOrLockedWithItsPriceOrVideos) {
  Launch probe;
  const std::vector<int> prices = probe.shop().Charprice, videos = probe.shop().CharVideoAds;
  // The cases below rest on these two items being of different kinds, so a change in the content
  // fails here and not in a confusing way later.
  ASSERT_EQ(videos[kGemCharacter], -1);
  ASSERT_GT(videos[kVideoCharacter], 0);

  // One owned and one chosen item among locked ones, so that each state can be seen on a tile in a
  // single launch.
  std::vector<float> states(prices.size(), kLocked);
  states[0] = kOwned;
  states[3] = kChosen;
  Launch g(Stored{.floats = {{"cvbnm", states}}});
  ASSERT_TRUE(g.tap("showCart"));

  struct Case {
    int item;
    bool chosen, lock, price, videos;
    std::string text;  // the price or the video count
  };
  for (const Case& c :
       {Case{0, false, false, false, false, ""}, Case{3, true, false, false, false, ""},
        Case{kGemCharacter, false, true, true, false, std::to_string(prices[kGemCharacter])},
        Case{kVideoCharacter, false, true, false, true, "x" + std::to_string(videos[kVideoCharacter])}}) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(g.shown("CharSelect", tile(c.item, "Chosen")), c.chosen);
    EXPECT_EQ(g.shown("CharSelect", tile(c.item, "Lock")), c.lock);
    EXPECT_EQ(g.shown("CharSelect", tile(c.item, "Price")), c.price);
    EXPECT_EQ(g.shown("CharSelect", tile(c.item, "Videos")), c.videos);
    // The label is read only where its part is shown; the other cases leave the text empty.
    if (c.price) {
      EXPECT_EQ(g.textOf("CharSelect", tile(c.item, "Price/Text")), c.text);
    }
    if (c.videos) {
      EXPECT_EQ(g.textOf("CharSelect", tile(c.item, "Videos/Text")), c.text);
    }
    EXPECT_EQ(artAlpha(g, c.item) < 1, c.lock) << "locked art is dimmed";
  }

  // The tiles follow the records: choosing moves the tick, a finished video counts down.
  ASSERT_TRUE(g.tap("characterSelect 0"));
  // characterSelect only brings an item into view. It is finalSelect that moves the choice, here
  // from item 3 to item 0, which is already owned.
  ASSERT_TRUE(g.tap("finalSelect"));
  EXPECT_TRUE(g.shown("CharSelect", tile(0, "Chosen")));
  EXPECT_FALSE(g.shown("CharSelect", tile(3, "Chosen")));
  ASSERT_TRUE(g.tap("characterSelect " + std::to_string(kVideoCharacter)));
  ASSERT_TRUE(g.tap("LoadRewardedVideo"));
  g.frames(1);
  ASSERT_TRUE(g.ads().finishShowing(eng::ShowResult::Finished));
  g.frames(1);
  // One finished video takes one off the count, so a tile that showed x3 now shows x2.
  EXPECT_EQ(g.textOf("CharSelect", tile(kVideoCharacter, "Videos/Text")),
            "x" + std::to_string(videos[kVideoCharacter] - 1));
}

TEST(CollectionTiles, BuyingWithTooFewGemsShakesTheBuyControlAndSaysHowManyMoreAreNeeded) {
  // The probe lives only inside the lambda, so it is closed before the launches that use the
  // price.
  const int price = [] {
    Launch probe;
    return probe.shop().Charprice[kGemCharacter];
  }();
  // One missing gem and several, because the notice has a singular and a plural wording.
  for (int missing : {1, 7}) {
    SCOPED_TRACE(missing);
    Launch g(Stored{.gems = price - missing});
    ASSERT_TRUE(g.tap("showCart"));
    ASSERT_TRUE(g.tap("characterSelect " + std::to_string(kGemCharacter)));
    EXPECT_FALSE(g.shown("CharSelect", "ShortNotice"));
    // Taken before the tap, while the control is at rest, as the reference for the shake and for
    // the return.
    const float home = buyX(g);
    ASSERT_TRUE(g.tap("BuyProd"));
    EXPECT_TRUE(g.shown("CharSelect", "ShortNotice"));
    EXPECT_EQ(g.textOf("CharSelect", "ShortNotice/Text"), game::CollectionTiles::shortText(missing));
    EXPECT_EQ(g.textOf("CharSelect", "ShortNotice/Text"),
              missing == 1 ? "Need 1 more gem" : "Need " + std::to_string(missing) + " more gems");
    // The greatest distance over 25 frames is kept, because the control ends where it began and
    // its final position alone would not reveal a shake.
    float farthest = 0;
    for (int i = 0; i < 25; ++i) {
      g.frames(1);
      farthest = std::max(farthest, std::abs(buyX(g) - home));
    }
    EXPECT_GT(farthest, 5) << "the control shook";
    EXPECT_FLOAT_EQ(buyX(g), home) << "and came back to its place";
    // A refused buy must leave both records as they were: no gems spent, and the item still
    // locked.
    EXPECT_EQ(g.balance(), price - missing);
    EXPECT_EQ(g.floats("cvbnm")[kGemCharacter], kLocked);
    g.seconds(2.5);
    EXPECT_FALSE(g.shown("CharSelect", "ShortNotice"));
  }

  // With enough gems the buy goes through and nothing is said about gems.
  Launch g(Stored{.gems = price});
  // The balance equals the price exactly, which is the smallest amount that must be accepted.
  ASSERT_TRUE(g.tap("showCart"));
  ASSERT_TRUE(g.tap("characterSelect " + std::to_string(kGemCharacter)));
  ASSERT_TRUE(g.tap("BuyProd"));
  EXPECT_FALSE(g.shown("CharSelect", "ShortNotice"));
}

TEST(CollectionTiles, AnUnlockByGemsOrByVideosIsCelebratedWithTheItemAndChoosingIsNot) {
  Launch probe;
  const int price = probe.shop().Charprice[kGemCharacter];
  std::vector<int> counters = probe.shop().CharVideoAds;
  // One video left, so that a single finished one unlocks the item.
  counters[kVideoCharacter] = 1;
  // The sprite names are copied out, to be compared with what the celebration shows.
  const std::vector<std::string> sprites = [&] {
    std::vector<std::string> names;
    for (auto& s : probe.shop().char_sprites) names.push_back(s.name);
    return names;
  }();

  Launch g(Stored{.arrays = {{"wsxnko", counters}}, .gems = price});
  ASSERT_TRUE(g.tap("showCart"));
  g.frames(2);
  EXPECT_FALSE(g.shown("CharSelect", "Celebration")) << "owned at the first look is no unlock";
  // Gives the name of the celebrated item's sprite, or an empty string while the celebration is
  // hidden, so one comparison checks both whether it shows and for which item.
  auto celebrated = [&g] {
    return g.shown("CharSelect", "Celebration")
               ? g.object("CharSelect", "Celebration/Item")->getComponent<eng::Image>()->sprite.name
               : std::string();
  };

  ASSERT_TRUE(g.tap("characterSelect " + std::to_string(kGemCharacter)));
  ASSERT_TRUE(g.tap("BuyProd"));
  EXPECT_EQ(celebrated(), sprites[kGemCharacter]);
  g.seconds(2);
  EXPECT_EQ(celebrated(), "") << "a short moment";

  // The item just bought goes from owned to chosen. That changes its record too, but it is no
  // unlock and must not set off a second celebration.
  ASSERT_TRUE(g.tap("finalSelect"));
  g.frames(2);
  EXPECT_EQ(celebrated(), "");

  ASSERT_TRUE(g.tap("characterSelect " + std::to_string(kVideoCharacter)));
  ASSERT_TRUE(g.tap("LoadRewardedVideo"));
  g.frames(1);
  ASSERT_TRUE(g.ads().finishShowing(eng::ShowResult::Finished));
  g.frames(1);
  // The last video leaves the item owned, not chosen: choosing stays a separate step.
  ASSERT_EQ(g.floats("cvbnm")[kVideoCharacter], kOwned);
  EXPECT_EQ(celebrated(), sprites[kVideoCharacter]);
}

}  // namespace
