// Losing focus pauses a run under way, and only that.
#include <gtest/gtest.h>

#include "core/SimProbe.h"
#include "menus/FocusPause.h"
#include "support/Launch.h"

namespace {

using testing_support::Launch;

// Each case brings a fresh launch to one state, confirms it by describeRun, asks for the pause and
// compares the state two frames later.
TEST(FocusPause, PausesOnlyARunUnderWay) {
  struct Case {
    const char* name;
    int gamesplay;
    void (*setUp)(Launch&);
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"start screen", 4, [](Launch&) {}, "start", "start"},
      {"running", 4,
       [](Launch& g) {
         g.play();
         g.seconds(1);
       },
       "running", "paused"},
      {"intro", 0,
       [](Launch& g) {
         g.play();
         g.seconds(1);
       },
       "intro", "paused"},
      {"already paused", 4,
       [](Launch& g) {
         g.play();
         g.seconds(1);
         g.tap("PauseGame");
       },
       "paused", "paused"},
      {"revive offer", 4,
       [](Launch& g) {
         g.play();
         g.seconds(1);
         // Set before the obstacle lands, because the case needs the hit to end in the revive
         // offer.
         g.levels().chances = 1;
         g.dropObstacleOnCookie();
         g.frames(3);
       },
       "revive", "revive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Launch g({.ints = {{"gamesplay", c.gamesplay}}});
    c.setUp(g);
    EXPECT_EQ(game::describeRun().state, c.before);
    // Read after the set-up, since the states need not share one time scale; where no pause is
    // due, this exact value must survive.
    float scaleBefore = g.engine().time().timeScale();
    game::pauseRunningRun();
    g.frames(2);
    EXPECT_EQ(game::describeRun().state, c.after);
    // Also covers the run that was paused already: a second request must leave it paused, not
    // toggle it back to running.
    if (std::string(c.after) == "paused") {
      EXPECT_EQ(g.engine().time().timeScale(), 0);
      EXPECT_TRUE(g.shown(g.menu().btn_play)) << "the resume control is there to continue";
    } else {
      EXPECT_EQ(g.engine().time().timeScale(), scaleBefore);
    }
  }
}

}  // namespace
