// The quit and rate dialogs, links, the how-to card and the scores screen, tapped on the real
// game's start screen.
#include <gtest/gtest.h>

#include "support/Launch.h"

using testing_support::Launch;
using testing_support::Stored;

namespace {

// This and rateShown look at the two panels separately, so a test can check that one is open and
// the other is not.
bool quitShown(Launch& g) { return g.shown("Dialogs", "QuitPanel"); }
bool rateShown(Launch& g) { return g.shown("Dialogs", "RatePanel"); }

// Dismisses whichever dialog is open with its own control and lets it finish closing.
void dismiss(Launch& g) {
  if (quitShown(g)) {
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on after it.
    ASSERT_TRUE(g.tap("hideQuit"));
  }
  if (rateShown(g)) {
    ASSERT_TRUE(g.tap("hidePanel"));
  }
  // 0.7 seconds outlasts the closing animation: the rate dialog is still shown 0.4 seconds after
  // its tap and gone by 0.7.
  g.seconds(0.7);
}

TEST(QuitDialog, FreshInstallOffersTheRateDialogOnTheFifthQuit) {
  Launch g;
  ASSERT_FALSE(quitShown(g));
  ASSERT_FALSE(rateShown(g));
  for (int press = 1; press <= 5; ++press) {
    ASSERT_TRUE(g.tap("showQuit")) << "press " << press;
    // The store starts without a count and each tap on showQuit adds one, so the fifth press
    // brings the count to 5, the value that opens the rate dialog in place of the quit dialog.
    const bool rate = press == 5;
    EXPECT_EQ(quitShown(g), !rate) << "press " << press;
    EXPECT_EQ(rateShown(g), rate) << "press " << press;
    EXPECT_EQ(g.store().getInt("israte"), press) << "press " << press;
    if (!rate) {
      ASSERT_TRUE(g.tap("hideQuit"));
      g.seconds(0.7);
      EXPECT_FALSE(quitShown(g)) << "press " << press;
    }
  }
  // The open dialog covers the start screen: a tap where the quit control is reaches the dialog.
  ASSERT_TRUE(g.tap("showQuit"));
  // A handled press would have made the count 6, as it does in
  // LaterQuitsGoOnCountingAndShowTheQuitDialog.
  EXPECT_EQ(g.store().getInt("israte"), 5);
  EXPECT_TRUE(rateShown(g));
}

TEST(QuitDialog, QuitLeavesTheGame) {
  Launch g;
  ASSERT_TRUE(g.tap("showQuit"));
  // Opening the dialog must not ask the engine to quit; only the tap on its quit control does.
  EXPECT_FALSE(g.engine().quitRequested());
  ASSERT_TRUE(g.tap("quit"));
  EXPECT_TRUE(g.engine().quitRequested());
}

// A browser page cannot close itself: there Quit closes the dialog the way its dismiss control does.
TEST(QuitDialog, WhereTheGameCannotCloseItselfQuitClosesTheDialog) {
  Launch g;
  g.engine().setCanQuit(false);
  ASSERT_TRUE(g.tap("showQuit"));
  // Taken after the dialog opened, so the later comparison shows that closing it through Quit
  // leaves the count alone.
  const int count = g.store().getInt("israte");
  ASSERT_TRUE(g.tap("quit"));
  EXPECT_FALSE(g.engine().quitRequested());
  // The flag is set at the tap, while the panel itself goes only once the closing animation has
  // run.
  EXPECT_TRUE(g.menu().anim->getBool("isreverse")) << "closing";
  g.seconds(0.7);
  EXPECT_FALSE(quitShown(g));
  EXPECT_EQ(g.store().getInt("israte"), count);
  ASSERT_TRUE(g.tap("showQuit"));
  EXPECT_TRUE(quitShown(g)) << "it opens again";
}

// The rate dialog belongs to a count of exactly 5, not 5 and above: a stored 5 becomes 6 and then
// 7, and both bring the quit dialog.
TEST(QuitDialog, LaterQuitsGoOnCountingAndShowTheQuitDialog) {
  Launch g(Stored{.ints = {{"israte", 5}}});
  for (int expected : {6, 7}) {
    ASSERT_TRUE(g.tap("showQuit"));
    EXPECT_TRUE(quitShown(g));
    EXPECT_FALSE(rateShown(g));
    EXPECT_EQ(g.store().getInt("israte"), expected);
    dismiss(g);
  }
}

// The stored 4 becomes 5 at the first tap and opens the rate dialog. Declining sets the count to
// 1, not 0, so the next presses count 2, 3, 4 and 5 and the offer returns on the fourth, one press
// sooner than on a fresh install.
TEST(RateDialog, NotNowSetsTheCountBackAndTheDialogReturnsOnTheFourthQuit) {
  Launch g(Stored{.ints = {{"israte", 4}}});
  ASSERT_TRUE(g.tap("showQuit"));
  ASSERT_TRUE(rateShown(g));
  ASSERT_TRUE(g.tap("hidePanel"));
  EXPECT_EQ(g.store().getInt("israte"), 1);
  g.seconds(0.7);
  EXPECT_FALSE(rateShown(g));

  for (int press = 1; press <= 4; ++press) {
    ASSERT_TRUE(g.tap("showQuit")) << "press " << press;
    EXPECT_EQ(rateShown(g), press == 4) << "press " << press;
    EXPECT_EQ(quitShown(g), press != 4) << "press " << press;
    // The last round leaves the rate dialog open on purpose: dismissing it would set the count
    // back to 1 and the check for 5 below would fail.
    if (press != 4) dismiss(g);
  }
  EXPECT_EQ(g.store().getInt("israte"), 5);
}

TEST(RateDialog, RateNowOpensTheStorePageAndClosesAfterItsAnimation) {
  Launch g(Stored{.ints = {{"israte", 4}}});
  ASSERT_TRUE(g.tap("showQuit"));
  ASSERT_TRUE(g.tap("rateus"));
  // Guards the index on the next line, and shows that one tap opens one page.
  ASSERT_EQ(g.opened().size(), 1u);
  EXPECT_EQ(g.opened()[0], "market://details?id=com.vantelo.brivolt");

  eng::Animator* anim = g.menu().anim2.get();
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(anim->getBool("isreverse"));
  g.seconds(0.4);
  EXPECT_TRUE(rateShown(g)) << "still closing";
  g.seconds(0.3);
  EXPECT_FALSE(rateShown(g));
  // Unlike hidePanel, rateus leaves the count at 5. The next quit makes it 6, which is past the
  // value that offers the dialog.
  EXPECT_EQ(g.store().getInt("israte"), 5);

  // Not offered again: the next quits bring the quit dialog.
  ASSERT_TRUE(g.tap("showQuit"));
  EXPECT_TRUE(quitShown(g));
  EXPECT_FALSE(rateShown(g));
}

TEST(QuitDialog, ClosingWaitsWhileTimeStandsStillAndOpensAfreshNextTime) {
  Launch g;
  ASSERT_TRUE(g.tap("showQuit"));
  eng::Animator* anim = g.menu().anim.get();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->currentState(), "open");

  g.engine().time().setTimeScale(0);
  ASSERT_TRUE(g.tap("hideQuit"));
  // With the time scale at 0 these seconds add no game time, so the closing animation cannot
  // finish and the panel stays, though its closing flag is already set.
  g.seconds(3);
  EXPECT_TRUE(quitShown(g));
  EXPECT_TRUE(anim->getBool("isreverse"));

  g.engine().time().setTimeScale(1);
  g.seconds(0.7);
  EXPECT_FALSE(quitShown(g));

  ASSERT_TRUE(g.tap("showQuit"));
  EXPECT_TRUE(quitShown(g));
  // The flag was set by the last closing. If it stayed set, the reopened dialog would start out
  // closing.
  EXPECT_FALSE(anim->getBool("isreverse")) << "a shown dialog plays its opening again";
  EXPECT_EQ(anim->currentState(), "open");
}

TEST(RateDialog, StarsShowHowManyWerePicked) {
  Launch g(Stored{.ints = {{"israte", 4}}});
  ASSERT_TRUE(g.tap("showQuit"));
  ASSERT_TRUE(rateShown(g));
  const eng::Color white{1, 1, 1, 1};
  const eng::Color yellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
  auto colours = [&g] {
    std::vector<eng::Color> out;
    for (int i = 1; i <= 5; ++i)
      out.push_back(
          g.object("Dialogs", "RatePanel/Card/Stars/Star" + std::to_string(i))->getComponent<eng::Image>()->color);
    return out;
  };
  EXPECT_EQ(colours(), std::vector<eng::Color>(5, white)) << "none picked when the dialog opens";
  struct Step {
    int star;
    int yellowStars;
  };
  // Going from 3 down to 1 checks that stars above the new pick turn white again, and 5 then fills
  // the whole row.
  for (Step s : {Step{3, 3}, Step{1, 1}, Step{5, 5}}) {
    // The text after the op's name is its argument, which picks one star's control out of the
    // five.
    ASSERT_TRUE(g.tap("RateStar " + std::to_string(s.star)));
    std::vector<eng::Color> want(5, white);
    for (int i = 0; i < s.yellowStars; ++i) want[i] = yellow;
    EXPECT_EQ(colours(), want) << "after star " << s.star;
  }
}

TEST(StartScreen, LinksHowToCardAndScoresScreen) {
  Launch g;
  ASSERT_TRUE(g.tap("OpenurlLink https://vantelo.example/brivolt"));
  EXPECT_EQ(g.opened(), std::vector<std::string>{"https://vantelo.example/brivolt"});

  EXPECT_FALSE(g.shown("Dialogs", "HowTo"));
  ASSERT_TRUE(g.tap("shoimg"));
  EXPECT_TRUE(g.shown("Dialogs", "HowTo"));
  ASSERT_TRUE(g.tap("Hideimg"));
  EXPECT_FALSE(g.shown("Dialogs", "HowTo"));

  ASSERT_TRUE(g.tap("showLeaderBoard"));
  // The new scene is looked for two frames after the tap, not straight after it.
  g.frames(2);
  EXPECT_EQ(g.engine().sceneIndex(), 1);
  EXPECT_NE(g.object("Scores"), nullptr);
  ASSERT_TRUE(g.tap("showHome")) << "the scores screen leads back to the game";
  g.frames(2);
  EXPECT_EQ(g.engine().sceneIndex(), 0);
  EXPECT_TRUE(g.shown("StartScreen", "PlayButton"));
}

TEST(StartScreen, MenuControlsHideWhenARunStarts) {
  Launch g;
  // The same controls are checked before the run as after it, so their absence below is down to
  // playgame and not to a control that was never offered.
  for (const char* op : {"showQuit", "shoimg", "showLeaderBoard", "showCart"}) EXPECT_TRUE(g.offered(op)) << op;
  ASSERT_TRUE(g.tap("playgame"));
  for (const char* op : {"showQuit", "shoimg", "showLeaderBoard", "showCart"}) EXPECT_FALSE(g.offered(op)) << op;
}

}  // namespace
