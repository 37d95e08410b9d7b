// Rewarded videos: callbacks arrive from the frame loop, reach every live listener once, and never
// reach a listener whose object is gone; the scripted service follows its script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/device/ScriptedRewardedVideos.h"
#include "platform/scene/Registry.h"
#include "support/TestContent.h"

using namespace eng;

namespace {

// Every call heard by any listener, with the listener's object name, outliving the listeners.
std::vector<std::string> g_log;

// Writes each call to two places: its own list, for checks on one listener, and g_log, which can
// still be read after the listener has been destroyed.
class VideoListener : public Behaviour, public RewardedVideoListener {
 public:
  std::vector<std::string> heard;
  void onVideoReady(const std::string& p) override { note("ready " + p); }
  void onVideoStarted(const std::string& p) override { note("started " + p); }
  void onVideoError(const std::string&) override { note("error"); }
  void onVideoFinished(const std::string& p, ShowResult r) override {
    note("finished " + p + " " + std::to_string(static_cast<int>(r)));
  }

 private:
  void note(const std::string& what) {
    heard.push_back(what);
    // The object's name goes in front, giving entries such as "Stays: finished rewardedVideo 1".
    g_log.push_back(gameObject().name() + ": " + what);
  }
};

struct RewardedVideosTest : ::testing::Test {
  testing_support::TestContent content;
  // Member order matters: the content must exist before the engine reads its path, and the engine
  // before the service is added to it. Destruction runs the other way round.
  Engine engine{content.path()};
  ScriptedRewardedVideos& ads = engine.addSystem<ScriptedRewardedVideos>();

  void SetUp() override {
    // The log is global and would otherwise carry entries over from an earlier test in the same
    // process.
    g_log.clear();
    Registry::instance().add<VideoListener>("VideoListener");
    engine.loadSceneNow(0);
    ads.initialize("game-id", false);
  }
  // The reference is good only until the object is destroyed or the scene is replaced.
  VideoListener& listener(const std::string& name) {
    return *engine.scene().create(name).addComponent<VideoListener>();
  }
};

TEST_F(RewardedVideosTest, CallbacksWaitForTheNextFrameAndReachEveryListenerOnce) {
  VideoListener& a = listener("A");
  VideoListener& b = listener("B");
  ads.addListener(a);
  ads.addListener(a);  // registering twice changes nothing
  ads.addListener(b);
  EXPECT_EQ(ads.listenerCount(), 2u);

  ads.load("rewardedVideo");
  ads.show("rewardedVideo");
  EXPECT_TRUE(a.heard.empty()) << "nothing is called from inside load or show";
  engine.frame(0.02);
  // The load and the show both queued a call, and one frame delivers the two in that order. The
  // comparison is exact, so a second delivery to A, which was added twice, would fail it.
  const std::vector<std::string> expected{"ready rewardedVideo", "started rewardedVideo"};
  EXPECT_EQ(a.heard, expected);
  EXPECT_EQ(b.heard, expected);
  EXPECT_EQ(ads.showing(), "rewardedVideo");
  EXPECT_FALSE(ads.isReady("rewardedVideo")) << "nothing else is ready while a video plays";

  ASSERT_TRUE(ads.finishShowing(ShowResult::Finished));
  EXPECT_FALSE(ads.finishShowing(ShowResult::Finished)) << "only the video on screen can end";
  // The result of finishShowing is queued like the other calls and is heard in this frame.
  engine.frame(0.02);
  EXPECT_EQ(a.heard.back(), "finished rewardedVideo 2");
  EXPECT_EQ(b.heard.back(), "finished rewardedVideo 2");
}

TEST_F(RewardedVideosTest, ADestroyedListenerHearsNothingMore) {
  VideoListener& stays = listener("Stays");
  VideoListener& goes = listener("Goes");
  ads.addListener(stays);
  ads.addListener(goes);
  ads.show("rewardedVideo");
  engine.frame(0.02);
  engine.scene().destroy(&goes.gameObject());
  engine.frame(0.02);  // the object is gone at the end of this frame
  // Cleared once the object is gone, so what follows in the log was called after its end. From
  // here on the reference goes must not be used.
  g_log.clear();
  ads.finishShowing(ShowResult::Skipped);
  engine.frame(0.02);
  EXPECT_EQ(stays.heard.back(), "finished rewardedVideo 1");
  EXPECT_EQ(g_log, std::vector<std::string>{"Stays: finished rewardedVideo 1"});
  EXPECT_EQ(ads.listenerCount(), 1u);

  // A scene reload takes every listener with it.
  ads.load("rewardedVideo");
  engine.loadScene(0);
  engine.frame(0.02);
  // The frame above still began with the old scene, whose listener may have heard the pending
  // load. Only calls after the swap count here.
  g_log.clear();
  engine.frame(0.02);
  // No listener was removed by hand: the count falls to 0 because the objects behind them are
  // gone.
  EXPECT_EQ(ads.listenerCount(), 0u);
  ads.show("rewardedVideo");
  ads.finishShowing(ShowResult::Finished);
  engine.frame(0.02);
  EXPECT_TRUE(g_log.empty()) << "a listener of an unloaded scene is never called";
}

TEST_F(RewardedVideosTest, ScriptedReadinessAndResults) {
  VideoListener& l = listener("L");
  ads.addListener(l);
  // Pairs each result with the text it must produce, which pins the numbers 0, 1 and 2 that the
  // other checks rely on.
  struct Case {
    ShowResult result;
    const char* heard;
  };
  for (const Case& c :
       {Case{ShowResult::Failed, "finished rewardedVideo 0"}, Case{ShowResult::Skipped, "finished rewardedVideo 1"},
        Case{ShowResult::Finished, "finished rewardedVideo 2"}}) {
    ads.show("rewardedVideo");
    // Ending the video before a frame has run is allowed. The calls of both steps arrive in the
    // next frame, and the result is the last of them.
    ads.finishShowing(c.result);
    engine.frame(0.02);
    EXPECT_EQ(l.heard.back(), c.heard);
  }

  ads.setReady(false);
  EXPECT_FALSE(ads.isReady("rewardedVideo"));
  // Emptied so that the next check sees only what the load causes.
  l.heard.clear();
  ads.load("rewardedVideo");
  engine.frame(0.02);
  EXPECT_TRUE(l.heard.empty()) << "an unready service reports nothing for a load";
  ads.show("rewardedVideo");
  engine.frame(0.02);
  EXPECT_EQ(l.heard.back(), "finished rewardedVideo 0") << "showing what is not ready fails";
  // The load made while the service was unready has not been forgotten, so no second load is
  // needed for the ready call.
  ads.setReady(true);
  engine.frame(0.02);
  EXPECT_TRUE(ads.isReady("rewardedVideo"));
  EXPECT_EQ(l.heard.back(), "ready rewardedVideo") << "the pending load becomes ready";
}

TEST_F(RewardedVideosTest, AutoFinishEndsAShownVideoAfterItsFrames) {
  VideoListener& l = listener("L");
  ads.addListener(l);
  // With a count of 3 the video is still showing after frames 1 and 2. Frame 3 ends it and
  // delivers the result in the same frame.
  ads.setAutoFinish(ShowResult::Finished, 3);
  ads.show("rewardedVideo");
  for (int i = 0; i < 2; ++i) engine.frame(0.02);
  EXPECT_EQ(ads.showing(), "rewardedVideo");
  engine.frame(0.02);
  EXPECT_EQ(ads.showing(), "");
  EXPECT_EQ(l.heard.back(), "finished rewardedVideo 2");
}

}  // namespace
