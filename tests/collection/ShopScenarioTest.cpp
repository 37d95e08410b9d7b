// Buying with gems and unlocking with rewarded videos on the real collection screen, the revive
// video's marker, and the load panel with and without a network.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/LevelsManager.h"
#include "platform/log/Log.h"
#include "support/Launch.h"

using testing_support::Launch;
using testing_support::Stored;

namespace {

// The three values an entry in a state list can hold in these tests. "cvbnm" is the characters'
// list and "fghjk" the cookies'; "wsxnko" holds the videos each character still needs. The
// comparisons are exact, with no tolerance, so these must be the very float literals the shop
// stores.
constexpr float kChosen = 1.1f, kOwned = 9.9f, kLocked = 7.7f;
// Indices into the shop's lists. Characters and cookies have separate lists, so the two 2s name
// unrelated items. The tests rely on the video character starting with a count of 3.
constexpr int kGemCharacter = 1, kVideoCharacter = 2, kVideoCookie = 2;

// Starts a throwaway game just to read the price. The tests need the number before their own
// launch, because the gem balance is handed to the constructor.
int priceOf(int character) {
  Launch g;
  return g.shop().Charprice[character];
}

// Opens the collection on `character`.
void view(Launch& g, int character) {
  // A failed ASSERT returns from this helper only, not from the test that called it, so the test's
  // later checks still run and may report failures that follow from this one.
  ASSERT_TRUE(g.tap("showCart"));
  ASSERT_TRUE(g.tap("characterSelect " + std::to_string(character)));
}

// Taps the video control, lets the service show the video and ends it with `result`.
void watch(Launch& g, eng::ShowResult result) {
  // Needs an item with a video control on view and a service that is ready, since the video must
  // be up one frame after the tap. Tests that make the service unready step through the request
  // themselves.
  ASSERT_TRUE(g.tap("LoadRewardedVideo"));
  g.frames(1);
  ASSERT_EQ(g.ads().showing(), "rewardedVideo");
  ASSERT_TRUE(g.ads().finishShowing(result));
  // The result is handled in this frame, so the callers can check counters and labels as soon as
  // this returns.
  g.frames(1);
  g.seconds(0.7);  // the load panel has closed over the video by the time it ends
}

TEST(Buying, ABalanceEqualToThePriceBuysTheItemAndLeavesNothing) {
  const int price = priceOf(kGemCharacter);
  // The exact price is the lower edge of what is affordable: price - price leaves 0, so a shop
  // that asked for more than the price would fail here.
  Launch g(Stored{.gems = price});
  view(g, kGemCharacter);
  ASSERT_EQ(g.selectLabel(), "Locked");
  ASSERT_TRUE(g.tap("BuyProd"));
  EXPECT_EQ(g.balance(), 0);
  EXPECT_EQ(g.textOf("CharSelect", "Gems/Count"), "0");
  EXPECT_EQ(g.selectLabel(), "Select");
  EXPECT_TRUE(g.selectEnabled());
  EXPECT_FALSE(g.shown("CharSelect", "Buy"));
  EXPECT_FALSE(g.shown("CharSelect", "Buy/Price"));
  EXPECT_FALSE(g.shown("CharSelect", "Preview/Lock"));
  // Eight characters: entry 0 is the one chosen from the start, entry 1 has just been bought and
  // the other six stay locked, giving 1.1, 9.9, then 7.7 six times.
  std::vector<float> want(8, kLocked);
  want[0] = kChosen;
  want[kGemCharacter] = kOwned;
  EXPECT_EQ(g.floats("cvbnm"), want) << "owned, not chosen";

  // Buying and choosing are separate steps. Only this tap moves the choice, and the shield's
  // picture follows it.
  ASSERT_TRUE(g.tap("finalSelect"));
  EXPECT_EQ(g.selectLabel(), "Selected");
  EXPECT_EQ(g.shieldSprite(), g.shop().char_sprites[kGemCharacter].name);
}

TEST(Buying, OneGemShortChangesNothing) {
  const int price = priceOf(kGemCharacter);
  // The other side of the edge: with price - 1 the purchase must be refused whole, with no partial
  // charge and no state written.
  Launch g(Stored{.gems = price - 1});
  view(g, kGemCharacter);
  // A copy of the stored text, so the later comparison sees a rewrite of the list even if only its
  // form changed.
  const std::string before = *g.store().getText("cvbnm");
  ASSERT_TRUE(g.tap("BuyProd"));
  EXPECT_EQ(g.balance(), price - 1);
  EXPECT_EQ(g.textOf("CharSelect", "Gems/Count"), std::to_string(price - 1));
  EXPECT_EQ(*g.store().getText("cvbnm"), before);
  EXPECT_EQ(g.selectLabel(), "Locked");
  EXPECT_TRUE(g.shown("CharSelect", "Buy"));
}

TEST(Buying, CookieLooksAreBoughtFromTheirOwnPrices) {
  int price = 0;
  {
    Launch probe;
    price = probe.shop().CookiePrice[1];
    // Makes sure this look is one without a video count, so that the gem price is what the screen
    // offers for it.
    ASSERT_EQ(probe.shop().CookieVideoAds[1], -1);
  }
  // The five extra gems make the charge visible: any price other than this look's own would leave
  // a balance other than 5.
  Launch g(Stored{.gems = price + 5});
  ASSERT_TRUE(g.tap("showCart"));
  ASSERT_TRUE(g.tap("showCookie"));
  ASSERT_TRUE(g.tap("cookieSelect 1"));
  EXPECT_EQ(g.textOf("CharSelect", "Buy/Price"), std::to_string(price));
  ASSERT_TRUE(g.tap("BuyProd"));
  EXPECT_EQ(g.balance(), 5);
  EXPECT_EQ(g.floats("fghjk")[1], kOwned);
  // Characters and cookies share the index 1 here, so a purchase written to the wrong list would
  // show up in this entry.
  EXPECT_EQ(g.floats("cvbnm")[1], kLocked) << "the characters are left alone";
}

// Starts from the content's count of 3. The stored counter goes 3, 2, 1, 0 and the item becomes
// owned on reaching 0; it is not chosen by that, so the label ends as "Select".
TEST(UnlockVideos, ThreeFinishedVideosCountDownAndUnlock) {
  Launch g;
  view(g, kVideoCharacter);
  ASSERT_EQ(g.videoLabel(), "x3");
  for (const char* after : {"x2", "x1"}) {
    watch(g, eng::ShowResult::Finished);
    EXPECT_EQ(g.videoLabel(), after);
    EXPECT_EQ(g.selectLabel(), "Locked");
  }
  watch(g, eng::ShowResult::Finished);
  EXPECT_EQ(g.selectLabel(), "Select");
  EXPECT_FALSE(g.shown("CharSelect", "Video"));
  EXPECT_EQ(g.ints("wsxnko")[kVideoCharacter], 0);
  EXPECT_EQ(g.floats("cvbnm")[kVideoCharacter], kOwned);
}

TEST(UnlockVideos, ACookieLookUnlockedByVideosStaysOwnedAfterARestart) {
  // Declared before both launches because they write to it by pointer; it has to outlive them.
  eng::MemoryStore kept;
  int videos = 0;
  {
    Launch g({}, {.keep = &kept});
    videos = g.shop().CookieVideoAds[kVideoCookie];
    // With a count below 1 the loop would show no video and the test would say nothing about
    // unlocking.
    ASSERT_GE(videos, 1);
    ASSERT_TRUE(g.tap("showCart"));
    ASSERT_TRUE(g.tap("showCookie"));
    ASSERT_TRUE(g.tap("cookieSelect " + std::to_string(kVideoCookie)));
    for (int i = 0; i < videos; ++i) watch(g, eng::ShowResult::Finished);
    EXPECT_EQ(g.selectLabel(), "Select");
  }
  // The first launch has ended with its block, so what this one knows of the unlock can only come
  // from the kept store.
  Launch g({}, {.keep = &kept});
  ASSERT_TRUE(g.tap("showCart"));
  ASSERT_TRUE(g.tap("showCookie"));
  ASSERT_TRUE(g.tap("cookieSelect " + std::to_string(kVideoCookie)));
  EXPECT_EQ(g.selectLabel(), "Select");
  EXPECT_EQ(g.floats("fghjk")[kVideoCookie], kOwned);
}

TEST(UnlockVideos, OnlyAFinishedVideoCounts) {
  struct Case {
    eng::ShowResult result;
    std::string label;
    bool warned;
  };
  // Only the failed video logs the warning; a skipped one is as silent as a finished one, though
  // it credits nothing.
  for (const Case& c : {Case{eng::ShowResult::Skipped, "x3", false}, Case{eng::ShowResult::Failed, "x3", true},
                        Case{eng::ShowResult::Finished, "x2", false}}) {
    SCOPED_TRACE(static_cast<int>(c.result));
    std::vector<std::string> warnings;
    // The sink keeps warnings only, and it is set before the launch so that nothing logged during
    // the whole game is missed.
    auto previous = eng::log::setSink([&](eng::log::Level level, std::string_view line) {
      if (level == eng::log::Level::Warning) warnings.emplace_back(line);
    });
    {
      Launch g;
      view(g, kVideoCharacter);
      watch(g, c.result);
      EXPECT_EQ(g.videoLabel(), c.label);
      EXPECT_EQ(g.ints("wsxnko")[kVideoCharacter], c.label == "x3" ? 3 : 2);
    }
    // The sink refers to `warnings`, which ends with this pass of the loop, so the former sink
    // must be back before then.
    eng::log::setSink(previous);
    const bool warned = std::count(warnings.begin(), warnings.end(), "The ad did not finish due to an error.") > 0;
    EXPECT_EQ(warned, c.warned);
  }
}

// Returns a copy of the content's counters, which outlives the probe. Callers change one entry and
// store the full list, so the other characters keep their usual counts.
std::vector<int> contentCharacterCounters() {
  Launch probe;
  return probe.shop().CharVideoAds;
}

// A stored 0 on a locked item still takes one video, which brings the counter to -1. As the usual
// countdown unlocks at 0, the unlock has to accept both 0 and values below it.
TEST(UnlockVideos, ACounterOfZeroShowsX0AndOneVideoUnlocks) {
  std::vector<int> counters = contentCharacterCounters();
  counters[kVideoCharacter] = 0;
  Launch g(Stored{.arrays = {{"wsxnko", counters}}});
  view(g, kVideoCharacter);
  EXPECT_EQ(g.videoLabel(), "x0");
  watch(g, eng::ShowResult::Finished);
  EXPECT_EQ(g.ints("wsxnko")[kVideoCharacter], -1);
  EXPECT_EQ(g.floats("cvbnm")[kVideoCharacter], kOwned);
  EXPECT_EQ(g.selectLabel(), "Select");
}

// Asks for a video on `asked` while offline; once the notice has closed the player views `viewed`.
void askOfflineThenView(Launch& g, int asked, int viewed) {
  // Both switches go off before the tap, so the request finds neither a network nor a video and is
  // left waiting.
  g.network().setReachable(false);
  g.ads().setReady(false);
  view(g, asked);
  ASSERT_TRUE(g.tap("LoadRewardedVideo"));
  // Longer than the notice's 1.5 s and its closing together, so the panel is gone before the next
  // tap.
  g.seconds(2.2);
  ASSERT_TRUE(g.tap("characterSelect " + std::to_string(viewed)));
}

// The network comes back: the waiting request shows its video, which is watched to the end.
void videoArrivesAndFinishes(Launch& g) {
  // There is no new tap on the video control here: the video can only come from the request left
  // by askOfflineThenView, which must have run first.
  g.network().setReachable(true);
  g.ads().setReady(true);
  g.frames(1);
  ASSERT_EQ(g.ads().showing(), "rewardedVideo");
  ASSERT_TRUE(g.ads().finishShowing(eng::ShowResult::Finished));
  g.frames(1);
}

TEST(UnlockVideos, TheCreditGoesToTheItemTheVideoWasAskedFor) {
  struct Case {
    const char* name;
    int viewed;  // the character on view when the video ends
  };
  for (const Case& c : {Case{"a gem item on view", kGemCharacter}, Case{"the chosen item on view", 0}}) {
    SCOPED_TRACE(c.name);
    Launch g;
    // Both lists are copied before anything is asked for. Comparing whole lists afterwards catches
    // a credit given to any wrong item, not just to the one on view.
    const std::vector<float> statesBefore = g.floats("cvbnm");
    std::vector<int> counters = g.ints("wsxnko");
    askOfflineThenView(g, kVideoCharacter, c.viewed);
    const std::string labelBefore = g.selectLabel();
    videoArrivesAndFinishes(g);
    // One video of three leaves 2, so the item asked for stays locked and the state list must be
    // unchanged.
    counters[kVideoCharacter] -= 1;
    EXPECT_EQ(g.ints("wsxnko"), counters) << "only the item asked for is credited";
    const std::vector<float> states = g.floats("cvbnm");
    EXPECT_EQ(states, statesBefore);
    EXPECT_EQ(std::count(states.begin(), states.end(), kChosen), 1) << "one chosen item";
    EXPECT_EQ(g.selectLabel(), labelBefore) << "the item on view is unchanged";
    // The label shows the count of the item on view, so the player has to go back to the item
    // asked for to see "x2".
    ASSERT_TRUE(g.tap("characterSelect " + std::to_string(kVideoCharacter)));
    EXPECT_EQ(g.videoLabel(), "x" + std::to_string(counters[kVideoCharacter]));
  }
}

// Unlocking never takes the choice away: with the chosen item on view when its list's last video
// ends, it stays chosen and the item asked for becomes owned.
TEST(UnlockVideos, TheLastVideoUnlocksTheItemAskedForAndTheChoiceStays) {
  std::vector<int> counters = contentCharacterCounters();
  // One video short of the unlock, so the next finished video has to write a new state while
  // another item is on view.
  counters[kVideoCharacter] = 1;
  Launch g(Stored{.arrays = {{"wsxnko", counters}}});
  askOfflineThenView(g, kVideoCharacter, 0);
  ASSERT_EQ(g.selectLabel(), "Selected");
  videoArrivesAndFinishes(g);
  const std::vector<float> states = g.floats("cvbnm");
  EXPECT_EQ(states[0], kChosen);
  EXPECT_EQ(states[kVideoCharacter], kOwned);
  EXPECT_EQ(g.selectLabel(), "Selected");
  EXPECT_EQ(g.ints("wsxnko")[0], counters[0]) << "the chosen item's counter is left alone";
}

TEST(UnlockVideos, AFinishedReviveVideoCreditsNothingAndClearsTheMarker) {
  Launch g;
  view(g, kVideoCharacter);
  const std::vector<int> counters = g.ints("wsxnko");
  // The run's revive video: the marker is left while it plays.
  g.store().setInt("redtg", 12);
  // A run on offer stands still at time scale 0. The finished video has to set it back to 1 as
  // well as clear the marker.
  g.engine().time().setTimeScale(0);
  watch(g, eng::ShowResult::Finished);
  EXPECT_EQ(g.store().getInt("redtg"), 0);
  EXPECT_EQ(g.engine().time().timeScale(), 1);
  // The marker turns the first video away from the collection, so the count stays at 3; with the
  // marker cleared, the second brings it to 2.
  EXPECT_EQ(g.videoLabel(), "x3");
  EXPECT_EQ(g.ints("wsxnko"), counters);
  // The next one counts again.
  watch(g, eng::ShowResult::Finished);
  EXPECT_EQ(g.videoLabel(), "x2");
}

TEST(UnlockVideos, TheReviveOfferVideoIsPassedOverByTheCollection) {
  Launch g;
  const std::vector<int> counters = g.ints("wsxnko");
  const std::vector<float> states = g.floats("cvbnm");
  ASSERT_TRUE(g.tap("playgame"));
  g.seconds(0.5);
  game::LevelsManager& levels = *g.object("GameHub")->getComponent<game::LevelsManager>();
  // Called directly, so the test does not depend on steering the cookie into an obstacle.
  levels.gameOvr();  // an obstacle reached the cookie: the offer, at time scale 0
  g.frames(1);
  // This tap is what writes the 12 that the previous test stored by hand, so the two tests
  // together cover both ends of the marker.
  ASSERT_TRUE(g.tap("ShowVideoAd"));
  EXPECT_EQ(g.store().getInt("redtg"), 12);
  ASSERT_TRUE(g.ads().finishShowing(eng::ShowResult::Finished));
  g.frames(2);
  EXPECT_EQ(g.store().getInt("redtg"), 0);
  EXPECT_EQ(g.engine().time().timeScale(), 1);
  EXPECT_EQ(g.ints("wsxnko"), counters);
  EXPECT_EQ(g.floats("cvbnm"), states);
}

TEST(UnlockVideos, AReviveVideoThatDidNotFinishLeavesNoMarkerBehind) {
  for (eng::ShowResult result : {eng::ShowResult::Skipped, eng::ShowResult::Failed}) {
    SCOPED_TRACE(static_cast<int>(result));
    // Created inside the loop, so each result starts from an empty store and the second pass
    // cannot inherit the first one's marker or counters.
    eng::MemoryStore kept;
    {
      Launch g({}, {.keep = &kept});
      ASSERT_TRUE(g.tap("playgame"));
      g.seconds(0.5);
      g.object("GameHub")->getComponent<game::LevelsManager>()->gameOvr();
      g.frames(1);
      ASSERT_TRUE(g.tap("ShowVideoAd"));
      ASSERT_TRUE(g.ads().finishShowing(result));
      g.frames(2);
      EXPECT_EQ(g.store().getInt("redtg"), 0);
    }
    // A later launch: the first finished unlock video counts.
    Launch g({}, {.keep = &kept});
    // A marker still in the kept store would swallow this video's credit and leave the label at
    // "x3".
    view(g, kVideoCharacter);
    watch(g, eng::ShowResult::Finished);
    EXPECT_EQ(g.videoLabel(), "x2");
    EXPECT_EQ(g.ints("wsxnko")[kVideoCharacter], 2);
  }
}

TEST(LoadPanel, SaysLoadingWithGrowingDotsUntilTheVideoIsReady) {
  Launch g;
  g.ads().setReady(false);
  view(g, kVideoCharacter);
  ASSERT_TRUE(g.tap("LoadRewardedVideo"));
  EXPECT_TRUE(g.shown("CharSelect", "LoadPanel"));
  EXPECT_EQ(g.textOf("CharSelect", "LoadPanel/Card/Message"), "Loading");
  EXPECT_TRUE(g.shop().showVideo);
  // The dots count from the moment the panel shows: one more each second, four at most.
  std::vector<std::string> dots;
  for (int second = 0; second < 5; ++second) {
    // Samples at 0.5, 1.5, 2.5, 3.5 and 4.5 s, half a second away from each change, so frame
    // rounding cannot tip a reading. The fifth shows the dots starting over at one.
    g.seconds(second == 0 ? 0.5 : 1.0);
    dots.push_back(g.textOf("CharSelect", "LoadPanel/Card/Dots"));
  }
  EXPECT_EQ(dots, (std::vector<std::string>{".", "..", "...", "....", "."}));
  EXPECT_TRUE(g.shown("CharSelect", "LoadPanel"));

  g.ads().setReady(true);
  g.frames(1);
  EXPECT_EQ(g.ads().showing(), "rewardedVideo");
  // The request is dropped in the same frame the video starts; were it kept, it could ask for a
  // second video. The panel is only beginning to close at this point.
  EXPECT_FALSE(g.shop().showVideo);
  EXPECT_TRUE(g.shop().anim2->getBool("isreverse")) << "closing";
  g.seconds(0.7);
  EXPECT_FALSE(g.shown("CharSelect", "LoadPanel"));
}

TEST(LoadPanel, OfflineSaysNoInternetForASecondAndAHalfAndTheRequestWaits) {
  Launch g;
  g.network().setReachable(false);
  g.ads().setReady(false);
  view(g, kVideoCharacter);
  ASSERT_TRUE(g.tap("LoadRewardedVideo"));
  const std::string message = "LoadPanel/Card/Message";
  EXPECT_EQ(g.textOf("CharSelect", message), "No Internet");
  // Just inside the notice's time: at 1.4 s it must be fully open and not yet closing.
  g.seconds(1.4);
  EXPECT_TRUE(g.shown("CharSelect", "LoadPanel"));
  EXPECT_FALSE(g.shop().anim2->getBool("isreverse"));
  // Now 1.6 s in. Closing has begun, but the panel stays visible until its animation has run, by
  // 2.2 s at the latest.
  g.seconds(0.2);
  EXPECT_TRUE(g.shop().anim2->getBool("isreverse")) << "closing after 1.5 s";
  EXPECT_TRUE(g.shown("CharSelect", "LoadPanel"));
  g.seconds(0.6);
  EXPECT_FALSE(g.shown("CharSelect", "LoadPanel"));
  EXPECT_EQ(g.ads().shows(), 0);

  // The network comes back: the waiting request shows the video once it is ready.
  g.network().setReachable(true);
  g.ads().setReady(true);
  g.frames(1);
  EXPECT_EQ(g.ads().showing(), "rewardedVideo");
  ASSERT_TRUE(g.ads().finishShowing(eng::ShowResult::Finished));
  g.frames(1);
  EXPECT_EQ(g.videoLabel(), "x2");
}

// The first opening ends by itself offline. The second comes with a network but no ready video, so
// it must show the other message and drop the closing flag left from the first.
TEST(LoadPanel, OpensAgainAfterClosing) {
  Launch g;
  g.ads().setReady(false);
  g.network().setReachable(false);
  view(g, kVideoCharacter);
  ASSERT_TRUE(g.tap("LoadRewardedVideo"));
  g.seconds(2.2);
  ASSERT_FALSE(g.shown("CharSelect", "LoadPanel"));
  g.network().setReachable(true);
  ASSERT_TRUE(g.tap("LoadRewardedVideo"));
  EXPECT_TRUE(g.shown("CharSelect", "LoadPanel"));
  EXPECT_EQ(g.textOf("CharSelect", "LoadPanel/Card/Message"), "Loading");
  EXPECT_FALSE(g.shop().anim2->getBool("isreverse"));
  // Well past the 2.2 s in which the offline notice would have closed, so a timer left running
  // from the first opening would show here.
  g.seconds(3);
  EXPECT_TRUE(g.shown("CharSelect", "LoadPanel")) << "online, it waits for the video";
}

}  // namespace
