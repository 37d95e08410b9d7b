// The collection screen on the real game: first and later launches, what the view shows for each
// kind of item, choosing, and stored lists of another length than the content's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/LevelsManager.h"
#include "support/Launch.h"

using testing_support::Launch;
using testing_support::Stored;

namespace {

constexpr float kChosen = 1.1f, kOwned = 9.9f, kLocked = 7.7f;

// The content's lists, as the collection screen holds them after set-up (from a launch of its own,
// made before the test's launch: one engine at a time).
struct Lists {
  // Parallel lists: the same index means the same item in the names, prices and video counts of
  // its kind.
  std::vector<std::string> chars, cookies;
  std::vector<int> charPrice, cookiePrice, charVideos, cookieVideos;
};
Lists contentLists() {
  // The launch ends with this function, so the lists are returned as copies and stay valid after
  // its engine is gone.
  Launch g;
  game::inventoryManager& s = g.shop();
  Lists l;
  for (auto& sp : s.char_sprites) l.chars.push_back(sp.name);
  for (auto& sp : s.cookie_Sprites) l.cookies.push_back(sp.name);
  l.charPrice = s.Charprice;
  l.cookiePrice = s.CookiePrice;
  l.charVideos = s.CharVideoAds;
  l.cookieVideos = s.CookieVideoAds;
  return l;
}

// On a first launch item 0 is chosen and the rest are locked. n must be at least 1, as the first
// element is written unconditionally.
std::vector<float> firstLaunchStates(size_t n) {
  std::vector<float> v(n, kLocked);
  v[0] = kChosen;
  return v;
}

TEST(CollectionContent, ListsFitTogetherAndOfferBothWaysIn) {
  Lists l = contentLists();
  ASSERT_GE(l.chars.size(), 8u);
  ASSERT_GE(l.cookies.size(), 6u);
  // Prices and counts are looked up by item index, so these lists may be longer than the sprite
  // list but not shorter.
  EXPECT_GE(l.charPrice.size(), l.chars.size());
  EXPECT_GE(l.charVideos.size(), l.chars.size());
  EXPECT_GE(l.cookiePrice.size(), l.cookies.size());
  EXPECT_GE(l.cookieVideos.size(), l.cookies.size());
  auto count = [](const std::vector<int>& v, bool gems) {
    // Item 0 is skipped, since it is there from the start and needs no way in. For {-1, -1, 3} the
    // count is 1 with gems true and 1 with gems false.
    return std::count_if(v.begin() + 1, v.end(), [gems](int c) { return (c == -1) == gems; });
  };
  EXPECT_GE(count(l.charVideos, true), 2) << "characters bought with gems";
  EXPECT_GE(count(l.charVideos, false), 2) << "characters unlocked by videos";
  EXPECT_GE(count(l.cookieVideos, true), 2);
  EXPECT_GE(count(l.cookieVideos, false), 2);
  for (size_t i = 1; i < l.chars.size(); ++i)
    if (l.charVideos[i] == -1) {
      EXPECT_GT(l.charPrice[i], 0) << "character " << i;
    }
  // Characters and cookies are checked together. Sorting comes first because std::unique only
  // finds equal neighbours; if it returns the end, there were no duplicates.
  std::vector<std::string> distinct = l.chars;
  distinct.insert(distinct.end(), l.cookies.begin(), l.cookies.end());
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << "every item has art of its own";
}

TEST(CollectionContent, TheRunsCookieObjectsAreTheCollectionsLooksInOrder) {
  Launch g;
  game::LevelsManager& levels = *g.object("GameHub")->getComponent<game::LevelsManager>();
  const auto& looks = g.shop().cookie_Sprites;
  // The sizes must match before the loop uses one index for both lists. A choice is stored as an
  // index, so a different order would put the wrong cookie into the run.
  ASSERT_EQ(levels.CookiObjs.size(), looks.size());
  for (size_t i = 0; i < looks.size(); ++i)
    EXPECT_EQ(levels.CookiObjs[i]->getComponent<eng::SpriteRenderer>()->sprite, looks[i]) << "look " << i;
}

TEST(Collection, FirstLaunchStoresTheRecordsAndOpensOnTheFirstCharacter) {
  Lists l = contentLists();
  Launch g;
  // The stored records: "cvbnm" and "fghjk" hold the states of characters and cookies, "wsxnko"
  // and "wsxnk" their video counts.
  EXPECT_EQ(g.floats("cvbnm"), firstLaunchStates(8));
  EXPECT_EQ(g.floats("fghjk"), firstLaunchStates(l.cookies.size()));
  EXPECT_EQ(g.ints("wsxnko"), l.charVideos);
  EXPECT_EQ(g.ints("wsxnk"), l.cookieVideos);
  EXPECT_EQ(g.shieldSprite(), l.chars[0]) << "the scene's shield is character 0";

  EXPECT_FALSE(g.offered("finalSelect")) << "the collection canvas starts hidden";
  ASSERT_TRUE(g.tap("showCart"));
  EXPECT_FALSE(g.shown("StartScreen")) << "home panel hidden";
  EXPECT_TRUE(g.shown("CharSelect", "Characters"));
  EXPECT_FALSE(g.shown("CharSelect", "Cookies"));
  EXPECT_EQ(g.selectLabel(), "Selected");
  EXPECT_TRUE(g.selectEnabled());
  EXPECT_EQ(g.shop().sel_img->sprite.name, l.chars[0]);
  for (const char* hidden : {"Buy", "Video", "Preview/Lock"}) EXPECT_FALSE(g.shown("CharSelect", hidden)) << hidden;
  EXPECT_EQ(g.textOf("CharSelect", "Gems/Count"), "0");
}

TEST(Collection, ALaterLaunchDressesTheShieldAndCookieBeforeAnyRun) {
  Lists l = contentLists();
  // Both choices are moved away from item 0, to character 3 and cookie 4, so a launch that ignored
  // the records and showed the defaults would fail.
  std::vector<float> chars(8, kLocked), cookies(l.cookies.size(), kLocked);
  chars[0] = kOwned;
  chars[3] = kChosen;
  cookies[0] = kOwned;
  cookies[4] = kChosen;
  Launch g(Stored{.floats = {{"cvbnm", chars}, {"fghjk", cookies}}, .gems = 42});
  EXPECT_EQ(g.shieldSprite(), l.chars[3]);
  EXPECT_EQ(g.object("Main Camera", "Cookie/ChosenLook")->getComponent<eng::SpriteRenderer>()->sprite.name,
            l.cookies[4]);
  EXPECT_TRUE(g.shown("Main Camera", "Cookie/ChosenLook"));

  ASSERT_TRUE(g.tap("showCart"));
  EXPECT_EQ(g.shop().ind, 3) << "opens on the chosen character";
  EXPECT_EQ(g.selectLabel(), "Selected");
  EXPECT_EQ(g.textOf("CharSelect", "Gems/Count"), "42");

  ASSERT_TRUE(g.tap("showHome"));
  g.frames(2);
  ASSERT_TRUE(g.tap("playgame"));
  // Once the run starts, the look objects take over from ChosenLook. Just number 4 may be shown,
  // or two cookies would overlap.
  for (size_t i = 0; i < l.cookies.size(); ++i)
    EXPECT_EQ(g.shown("Main Camera", "Cookie/Look" + std::to_string(i)), i == 4) << "look " << i;
  EXPECT_FALSE(g.shown("Main Camera", "Cookie/ChosenLook"));
}

TEST(Collection, TheViewFollowsTheItemsState) {
  Lists l = contentLists();
  std::vector<float> chars = firstLaunchStates(8);
  // Character 5 is owned but not chosen, which adds the one state a first launch does not have.
  chars[5] = kOwned;
  Launch g(Stored{.floats = {{"cvbnm", chars}}});
  ASSERT_TRUE(g.tap("showCart"));
  const int gemItem = 1, videoItem = 2, owned = 5;
  // The expected rows below depend on how these two items are unlocked, so the content is checked
  // first.
  ASSERT_EQ(l.charVideos[gemItem], -1);
  ASSERT_EQ(l.charVideos[videoItem], 3);
  // What the view must show for one item: the select button's label and state, the lock, the way
  // to get the item, and the texts that go with it.
  struct Case {
    int item;
    const char* select;
    bool enabled, lock, buy, video;
    std::string price, videos;
  };
  const Case cases[] = {
      {0, "Selected", true, false, false, false, "", ""},
      {gemItem, "Locked", false, true, true, false, std::to_string(l.charPrice[gemItem]), ""},
      {videoItem, "Locked", false, true, false, true, "", "x3"},
      {owned, "Select", true, false, false, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("character " + std::to_string(c.item));
    ASSERT_TRUE(g.tap("characterSelect " + std::to_string(c.item)));
    EXPECT_EQ(g.shop().sel_img->sprite.name, l.chars[c.item]);
    EXPECT_EQ(g.selectLabel(), c.select);
    EXPECT_EQ(g.selectEnabled(), c.enabled);
    // A disabled select button must not be on offer as an action either, so a locked item cannot
    // be chosen.
    EXPECT_EQ(g.offered("finalSelect"), c.enabled);
    EXPECT_EQ(g.shown("CharSelect", "Preview/Lock"), c.lock);
    EXPECT_EQ(g.shown("CharSelect", "Buy"), c.buy);
    EXPECT_EQ(g.shown("CharSelect", "Buy/Price"), c.buy);
    EXPECT_EQ(g.shown("CharSelect", "Video"), c.video);
    if (c.buy) {
      EXPECT_EQ(g.textOf("CharSelect", "Buy/Price"), c.price);
    }
    if (c.video) {
      EXPECT_EQ(g.videoLabel(), c.videos);
    }
  }
}

TEST(Collection, ChoosingAnOwnedItemMovesTheChoiceAndDressesTheShield) {
  Lists l = contentLists();
  std::vector<float> chars = firstLaunchStates(8);
  chars[5] = kOwned;
  Launch g(Stored{.floats = {{"cvbnm", chars}}});
  ASSERT_TRUE(g.tap("showCart"));
  ASSERT_TRUE(g.tap("characterSelect 5"));
  ASSERT_TRUE(g.tap("finalSelect"));
  // Exactly two records change: the item chosen before drops back to owned, and the new one
  // becomes chosen.
  std::vector<float> want = chars;
  want[0] = kOwned;
  want[5] = kChosen;
  EXPECT_EQ(g.floats("cvbnm"), want);
  EXPECT_EQ(g.shieldSprite(), l.chars[5]);
  EXPECT_EQ(g.selectLabel(), "Selected");

  // The chosen one again: unchanged, stored again.
  g.store().setText("cvbnm", "");
  // The record was emptied just before, so finding it filled again proves that choosing the
  // current item writes it.
  ASSERT_TRUE(g.tap("finalSelect"));
  EXPECT_EQ(g.floats("cvbnm"), want);

  // Cookie looks: the tab, then a look owned since an earlier launch.
  std::vector<float> cookies = g.floats("fghjk");
  ASSERT_TRUE(g.tap("showCookie"));
  // ischar tells which tab is open: 4 for cookies, 2 for characters.
  EXPECT_EQ(g.shop().ischar, 4);
  EXPECT_TRUE(g.shown("CharSelect", "Cookies"));
  EXPECT_FALSE(g.shown("CharSelect", "Characters"));
  EXPECT_EQ(g.shop().sel_img->sprite.name, l.cookies[0]);
  EXPECT_EQ(g.selectLabel(), "Selected");
  ASSERT_TRUE(g.tap("showChar"));
  EXPECT_EQ(g.shop().ischar, 2);
  EXPECT_EQ(g.shop().ind, 5) << "back on the chosen character";
  // Looking through the tabs without choosing leaves the cookie record unchanged.
  EXPECT_EQ(g.floats("fghjk"), cookies);
}

// Lists that grew or shrank since the records were stored.
TEST(Collection, StoredListsOfAnotherLengthKeepWhatTheyCanAndNeverReachPastTheLists) {
  Lists l = contentLists();
  const size_t n = l.chars.size();
  // The records stored before the launch, and what they and the shield must be once set-up has
  // run.
  struct Case {
    const char* name;
    std::vector<float> states;
    std::vector<int> counters;
    std::vector<float> statesAfter;
    std::vector<int> countersAfter;
    std::string shield;  // the shield's sprite after set-up
  };
  // Three states are stored for a list of n items: those three are kept and the others are filled
  // in as locked.
  std::vector<float> grownStates = {kOwned, kChosen, kOwned};
  grownStates.resize(n, kLocked);
  // The stored count of 1 survives although the content says 3, so progress on videos is not lost.
  // From index 3 on, the content's own counts are added.
  std::vector<int> grownCounters = {-1, -1, 1};
  grownCounters.insert(grownCounters.end(), l.charVideos.begin() + 3, l.charVideos.end());
  // Records four longer than the list, with the chosen mark at n + 2, where no item exists. They
  // are kept uncut, and the shield falls back to character 0.
  std::vector<float> longStates(n + 4, kOwned);
  longStates[n + 2] = kChosen;
  std::vector<int> longCounters(n + 4, 7);
  const Case cases[] = {
      {"items added since", {kOwned, kChosen, kOwned}, {-1, -1, 1}, grownStates, grownCounters, l.chars[1]},
      {"items removed since", longStates, longCounters, longStates, longCounters, l.chars[0]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Launch g(Stored{.floats = {{"cvbnm", c.states}}, .arrays = {{"wsxnko", c.counters}}});
    EXPECT_EQ(g.floats("cvbnm"), c.statesAfter);
    EXPECT_EQ(g.ints("wsxnko"), c.countersAfter);
    EXPECT_EQ(g.shop().CharVideoAds, c.countersAfter);
    EXPECT_EQ(g.shieldSprite(), c.shield);
    ASSERT_TRUE(g.tap("showCart"));
    // Brings each item into view in turn, then switches tabs, so that a lookup past the end of a
    // list would come to light.
    for (size_t i = 0; i < n; ++i) ASSERT_TRUE(g.tap("characterSelect " + std::to_string(i)));
    ASSERT_TRUE(g.tap("showCookie"));
    ASSERT_TRUE(g.tap("showChar"));
  }
  // The added items are locked and keep the content's way in: a video item of the grown list.
  Launch g(Stored{.floats = {{"cvbnm", {kOwned, kChosen, kOwned}}}, .arrays = {{"wsxnko", {-1, -1, 1}}}});
  ASSERT_TRUE(g.tap("showCart"));
  // Item 4 lies beyond the three stored entries, so its locked state and its video count can only
  // come from what set-up filled in.
  ASSERT_TRUE(g.tap("characterSelect 4"));
  EXPECT_EQ(g.selectLabel(), "Locked");
  EXPECT_EQ(g.videoLabel(), "x" + std::to_string(l.charVideos[4]));
}

}  // namespace
