// The run from the start screen: first launch, the intro runs, the sound switch, the chosen cookie
// look, pause and resume, and the records a finished run leaves for the start screen.
#include <gtest/gtest.h>

#include "core/SimProbe.h"
#include "platform/audio/AudioSource.h"
#include "services/StoredArrays.h"
#include "support/Launch.h"

using testing_support::Launch;

namespace {

// In the stored "music" value 1 is sound on and 2 is sound off. The mark, child 0 of `but_mus`, is
// active only for 2.
TEST(RunScenario, FreshLaunchStoresTheSoundSwitchAndShowsTheTitle) {
  Launch game;
  EXPECT_EQ(game.store().getInt("music"), 1);
  game::LevelsManager& lm = game.levels();
  EXPECT_TRUE(game.shown(lm.title));
  EXPECT_FALSE(game.shown(lm.txt_score)) << "no summary before any run";
  EXPECT_FALSE(lm.but_mus->child(0)->activeSelf()) << "the sound-off mark is hidden while sound is on";
  EXPECT_FALSE(game.shown(lm.pauseButton));
  EXPECT_FALSE(game::GameManager::gm->play);
  EXPECT_EQ(game::describeRun().state, "start");

  // The switch flips the stored value and its mark; a second tap flips it back.
  ASSERT_TRUE(game.tap("toggleMusic"));
  EXPECT_EQ(game.store().getInt("music"), 2);
  EXPECT_TRUE(lm.but_mus->child(0)->activeSelf());
  ASSERT_TRUE(game.tap("toggleMusic"));
  EXPECT_EQ(game.store().getInt("music"), 1);
  EXPECT_FALSE(lm.but_mus->child(0)->activeSelf());
}

// "gamesplay" counts runs only up to 4: a stored 3 still gets the intro and becomes 4, while 4 and
// 9 skip it and stay as they are. That is why the other tests store 4 when they want a run that
// starts climbing at once.
TEST(RunScenario, TheFirstFourRunsOpenWithTheIntroAndAStillCamera) {
  struct Case {
    int runsBefore;
    bool intro;
    int runsAfter;
  };
  for (const Case& c :
       {Case{0, true, 1}, Case{1, true, 2}, Case{2, true, 3}, Case{3, true, 4}, Case{4, false, 4}, Case{9, false, 9}}) {
    SCOPED_TRACE("runs before: " + std::to_string(c.runsBefore));
    Launch game({.ints = {{"gamesplay", c.runsBefore}}});
    game::LevelsManager& lm = game.levels();
    const float startY = game.cookieY();
    game.play();
    EXPECT_EQ(game.store().getInt("gamesplay"), c.runsAfter);
    EXPECT_TRUE(game::GameManager::gm->play);
    EXPECT_FALSE(game.shown(lm.title));
    if (c.intro) {
      EXPECT_TRUE(game.shown(lm.Intro));
      EXPECT_FALSE(game.shown(lm.countdown));
      EXPECT_EQ(game::describeRun().state, "intro");
      // This wait and the 0.2 s one below bracket the end of the intro: it must still hold the
      // camera after 5.4 s and be gone by 5.6 s.
      game.seconds(5.4);
      EXPECT_FLOAT_EQ(game.cookieY(), startY) << "camera and cookie hold still during the intro";
      game.seconds(0.2);
      EXPECT_FALSE(game.shown(lm.Intro));
      EXPECT_TRUE(game.shown(lm.countdown));
      EXPECT_FLOAT_EQ(game.climb().cameraSpeed, game::CameraMovement::kClimbSpeed);
      // Measured afresh once the intro is over. The expected rise is ten times the speed for ten
      // frames, so `kClimbSpeed` is a distance per physics step, not per second.
      const float y = game.cookieY();
      game.frames(10);
      EXPECT_NEAR(game.cookieY() - y, 10 * game::CameraMovement::kClimbSpeed, 1e-3);
    } else {
      EXPECT_FALSE(game.shown(lm.Intro));
      EXPECT_TRUE(game.shown(lm.countdown));
      // `startY` was read before `play()`, whose own frames are enough for the climb to show.
      EXPECT_GT(game.cookieY(), startY) << "the climb starts at once";
      EXPECT_EQ(game::describeRun().state, "running");
    }
  }
}

// The position of 1.1 in the stored array is the chosen look: {9.9, 7.7, 1.1, 7.7} shows look 2.
// Without a 1.1, or with it at index 6 when the looks end at 5, look 0 is shown.
TEST(RunScenario, TheChosenCookieLookIsShownAndLookZeroWhenNoneIsChosen) {
  struct Case {
    const char* name;
    std::vector<float> stored;  // empty: nothing stored
    int shownLook;
  };
  for (const Case& c :
       {Case{"nothing stored", {}, 0}, Case{"third chosen", {9.9f, 7.7f, 1.1f, 7.7f}, 2},
        Case{"second chosen", {7.7f, 1.1f, 7.7f, 7.7f}, 1}, Case{"shorter record without a choice", {9.9f}, 0},
        Case{"choice beyond the looks", {7.7f, 7.7f, 7.7f, 7.7f, 7.7f, 7.7f, 1.1f}, 0}}) {
    SCOPED_TRACE(c.name);
    Launch game({.ints = {{"gamesplay", 4}}});
    // Written after the launch but before the run, so the look has to be read when the run starts.
    // An empty case leaves the key absent instead of saving an empty array.
    if (!c.stored.empty()) game::StoredArrays::SaveFloats(game.store(), "fghjk", c.stored);
    game.play();
    const auto& looks = game.levels().CookiObjs;
    ASSERT_EQ(looks.size(), 6u);
    // Checks every look, so exactly one may be active; a previous look left on would fail too.
    for (size_t i = 0; i < looks.size(); ++i)
      EXPECT_EQ(looks[i]->activeSelf(), static_cast<int>(i) == c.shownLook) << "look " << i;
  }
}

// Frames go on running while the time scale is 0, which is what lets the resume and home controls
// answer taps although nothing in the run moves.
TEST(RunScenario, PauseAndResumeSwapTheControlsAndStopTimeAndTheShieldsSound) {
  Launch game({.ints = {{"gamesplay", 4}}});
  game.play();
  game::MenuManager& menu = game.menu();
  auto* sound = game.shield().gameObject().getComponent<eng::AudioSource>();
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->isPlaying()) << "the run starts the shield's sound";
  EXPECT_TRUE(game.shown(menu.btn_pause));
  EXPECT_FALSE(game.shown(menu.btn_play));

  ASSERT_TRUE(game.tap("PauseGame"));
  EXPECT_EQ(game.engine().time().timeScale(), 0);
  EXPECT_FALSE(game.shown(menu.btn_pause));
  EXPECT_TRUE(game.shown(menu.btn_play));
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_EQ(game::describeRun().state, "paused");
  // Serves two checks: the height must not change during the paused second, and must be exceeded
  // five frames after resuming.
  const float y = game.cookieY();
  game.seconds(1);
  EXPECT_FLOAT_EQ(game.cookieY(), y) << "nothing climbs while paused";

  ASSERT_TRUE(game.tap("PlayGame"));
  EXPECT_EQ(game.engine().time().timeScale(), 1);
  EXPECT_TRUE(game.shown(menu.btn_pause));
  EXPECT_FALSE(game.shown(menu.btn_play));
  EXPECT_TRUE(sound->isPlaying());
  game.frames(5);
  EXPECT_GT(game.cookieY(), y);

  // From the pause the home control goes back to the start screen, without a summary.
  ASSERT_TRUE(game.tap("PauseGame"));
  ASSERT_TRUE(game.tap("home"));
  game.frames(1);  // the start screen's set-up
  // The load made by the launch itself is not counted, so going home makes this 1. The reload
  // replaces the scene, hence the new call to `levels()` below; `menu` and `sound` belong to the
  // old one.
  EXPECT_EQ(game.engine().reloads(), 1);
  // The value 1 means no summary is due, so the title appears instead.
  EXPECT_EQ(game.store().getInt("isScore"), 1);
  EXPECT_TRUE(game.shown(game.levels().title));
  EXPECT_EQ(game.engine().time().timeScale(), 1);
  EXPECT_EQ(game::describeRun().state, "start");
}

TEST(RunScenario, AFinishedRunStoresItsRecordsAndTheStartScreenShowsTheSummaryOnce) {
  Launch game({.ints = {{"gamesplay", 4}, {"BestScore", 150}}, .gems = 30});
  game.play();
  game::LevelsManager& lm = game.levels();
  // With no chance left the obstacle bursts the cookie at once; otherwise the revive panel would
  // stop the run before any record is written.
  lm.chances = 0;
  // Gems are placed one at a time, with frames between them for each to be collected before the
  // next appears.
  for (int i = 0; i < 7; ++i) {
    game.gemAtShield();
    game.frames(8);
  }
  game.seconds(2);  // the icons fly to the counter
  EXPECT_EQ(lm.GemTxt->text, "7");

  game.dropObstacleOnCookie();
  game.frames(2);
  EXPECT_TRUE(game.cookie().burst());
  const int reloadsBefore = game.engine().reloads();
  game.seconds(1.5);  // 0.3 s of slow motion, then the records and the start screen
  ASSERT_EQ(game.engine().reloads(), reloadsBefore + 1);
  // "gem" holds this run's gems alone, while the balance adds them to what was there: 30 + 7 = 37.
  EXPECT_EQ(game.store().getInt("gem"), 7);
  EXPECT_EQ(game.balance(), 37);
  EXPECT_EQ(game.store().getInt("BestScore"), 150) << "a lower score leaves the best alone";
  EXPECT_GE(game.store().getInt("lvl"), 1);

  // `lm` belonged to the scene that was just replaced, so the manager is fetched again.
  game::LevelsManager& after = game.levels();
  EXPECT_TRUE(game.shown(after.txt_score));
  EXPECT_FALSE(game.shown(after.title));
  EXPECT_EQ(after.txt_sc->text, std::to_string(game.store().getInt("score")));
  EXPECT_EQ(after.txt_bestSc->text, "150");
  EXPECT_EQ(after.GemTxt->text, "7");
  EXPECT_EQ(game.store().getInt("isScore"), 1) << "the summary is shown once";
  for (size_t i : {2, 3, 4}) EXPECT_TRUE(after.gameobjs[i]->activeSelf()) << "summary frame " << i;

  // The flag is already 1, so this second load must show the title; together with the check above
  // it proves the summary appears once.
  game.engine().loadScene(0);  // back to the start screen without a run
  game.frames(2);
  EXPECT_TRUE(game.shown(game.levels().title));
  EXPECT_FALSE(game.shown(game.levels().txt_score));
}

// Covers a score below, equal to and above the stored best; only 100 against 120 changes the
// record.
TEST(RunScenario, TheBestScoreRisesOnlyWhenBeaten) {
  struct Case {
    int best, score, bestAfter;
  };
  for (const Case& c : {Case{150, 120, 150}, Case{120, 120, 120}, Case{100, 120, 120}}) {
    SCOPED_TRACE("best " + std::to_string(c.best) + ", score " + std::to_string(c.score));
    Launch game({.ints = {{"gamesplay", 4}, {"BestScore", c.best}}});
    game.play();
    game.levels().chances = 0;
    game.climb().cameraSpeed = 0;  // the burst's slow motion would climb on
    // Half a unit above the height where the score begins, so a small float error in either
    // direction still reads as the same whole score.
    game.putCookieAt(game::Cookie::kScoreBase + c.score + 0.5f);
    game.frames(1);
    // Stops the case here if the score is not the intended one, since the record checks below
    // would then prove nothing.
    ASSERT_EQ(game.levels().score->text, std::to_string(c.score));
    game.dropObstacleOnCookie();
    game.seconds(1.5);
    EXPECT_EQ(game.store().getInt("score"), c.score);
    EXPECT_EQ(game.store().getInt("BestScore"), c.bestAfter);
    EXPECT_EQ(game.levels().txt_sc->text, std::to_string(c.score));
  }
}

// The summary compares with the best after the run has updated it, so a new best (100, then 120)
// counts as equal just as a tie does. A score of 0 against a best of 0 is equal too, but gets no
// moment.
TEST(RunScenario, TheSummaryGivesARunThatEqualsTheBestScoreItsBestMomentWithTheRunsGems) {
  struct Case {
    int best, score;
    bool moment;
  };
  // A lower score, a tie, a new best; a run that climbed nothing is no best worth a moment.
  for (const Case& c : {Case{150, 120, false}, Case{120, 120, true}, Case{100, 120, true}, Case{0, 0, false}}) {
    SCOPED_TRACE("best " + std::to_string(c.best) + ", score " + std::to_string(c.score));
    Launch game({.ints = {{"gamesplay", 4}, {"BestScore", c.best}}});
    game.play();
    game.levels().chances = 0;
    // Three gems, which the badge must later show as "+3".
    for (int i = 0; i < 3; ++i) {
      game.gemAtShield();
      game.frames(8);
    }
    game.seconds(2);
    game.climb().cameraSpeed = 0;
    // Done after the gems and the wait, because the camera climbs during both; this sets the final
    // height, and for the 0 case brings the cookie back down to the base.
    game.putCookieAt(game::Cookie::kScoreBase + c.score + 0.5f);
    game.frames(1);
    game.dropObstacleOnCookie();
    game.seconds(1.5);
    ASSERT_TRUE(game.shown(game.levels().txt_score)) << "the summary";
    // Dereferenced in every case, so the badge has to exist in the summary even when it is not
    // shown; only its active state differs.
    eng::GameObject& badge = *game.levels().txt_score->findChild("BestMoment");
    EXPECT_EQ(badge.activeInHierarchy(), c.moment);
    if (c.moment) {
      EXPECT_EQ(badge.findChild("Gems/Count")->getComponent<eng::Text>()->text, "+3");
    }
  }
}

}  // namespace
