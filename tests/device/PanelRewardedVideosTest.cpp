// The desktop's rewarded videos: ready a moment after a load, a full-screen panel that runs in real
// time with a growing progress bar, closing early skips, and no network fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameComponents.h"
#include "platform/Engine.h"
#include "platform/device/PanelRewardedVideos.h"
#include "platform/render/Rendering.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Ui.h"
#include "support/TestContent.h"

using namespace eng;

namespace {

// Records callbacks as short texts, with the result as its number: 1 for a skipped video, 2 for a
// finished one. Started callbacks are not overridden, so the exact lists compared below have no
// entry for them.
class Heard : public Behaviour, public RewardedVideoListener {
 public:
  std::vector<std::string> calls;
  void onVideoReady(const std::string&) override { calls.push_back("ready"); }
  void onVideoFinished(const std::string&, ShowResult r) override {
    calls.push_back("finished " + std::to_string(static_cast<int>(r)));
  }
  void onVideoError(const std::string&) override { calls.push_back("error"); }
};

struct PanelTest : ::testing::Test {
  testing_support::TestContent content;
  // The service reads this through the lambda set in SetUp, so a test can cut the network after
  // the engine is built.
  bool online = true;
  std::unique_ptr<Engine> engine;
  // Both pointers are borrowed: the engine owns the service and the scene owns the listener. A
  // scene load leaves heard pointing at a destroyed component.
  PanelRewardedVideos* ads = nullptr;
  Heard* heard = nullptr;

  // Component classes are registered before the scene is loaded and before Heard is added by type.
  // The listener is created after the load, because loading replaces the objects of the scene.
  void SetUp() override {
    game::registerGameComponents();
    Registry::instance().add<Heard>("Heard");
    engine = std::make_unique<Engine>(content.path());
    PanelRewardedVideos::Options options;
    // The waits in the tests are chosen around these two lengths, 1 second to load and 3 to play.
    // Changing either means changing the waits too.
    options.loadSeconds = 1;
    options.videoSeconds = 3;
    options.online = [this] { return online; };
    ads = &engine->addSystem<PanelRewardedVideos>(options);
    installRendering(*engine, true);
    engine->loadSceneNow(0);
    heard = engine->scene().create("Listener").addComponent<Heard>();
    ads->addListener(*heard);
    ads->initialize("id", false);
  }
  void seconds(double s) {
    // Steps of 0.02 make 50 frames a second. Adding 0.5 rounds to the nearest count, so 1.1
    // seconds gives 55 frames even if the product lands just under 55.
    for (int i = 0; i < static_cast<int>(s * 50 + 0.5); ++i) engine->frame(0.02);
  }
  // Loads, waits until ready and shows the video, with the game stopped behind it.
  void showVideo() {
    ads->load("rewardedVideo");
    seconds(1.1);
    ASSERT_TRUE(ads->isReady("rewardedVideo"));
    engine->time().setTimeScale(0);
    ads->show("rewardedVideo");
    engine->frame(0.02);
    ASSERT_NE(ads->panel(), nullptr);
  }
  // Needs a panel on screen, and relies on the child path "Bar/Fill" inside it.
  float barWidth() {
    GameObject* fill = ads->panel()->findChild("Bar/Fill");
    return fill->getComponent<RectTransform>()->sizeDelta().x;
  }
};

TEST_F(PanelTest, APlacementIsReadyAMomentAfterItsLoad) {
  EXPECT_FALSE(ads->isReady("rewardedVideo"));
  ads->load("rewardedVideo");
  seconds(0.5);
  EXPECT_FALSE(ads->isReady("rewardedVideo"));
  // 0.5 and 0.6 seconds add up to 1.1, just past the 1 second load.
  seconds(0.6);
  EXPECT_TRUE(ads->isReady("rewardedVideo"));
  EXPECT_EQ(heard->calls, std::vector<std::string>{"ready"});
}

TEST_F(PanelTest, AVideoWatchedToTheEndFinishesInRealTime) {
  showVideo();
  const float early = barWidth();
  seconds(1.5);
  EXPECT_GT(barWidth(), early) << "the bar grows while the game stands at time scale 0";
  EXPECT_EQ(ads->showing(), "rewardedVideo");
  // With the frame in showVideo this makes about 3.12 seconds, past the 3 second video. At the
  // check before it only 1.52 had gone by.
  seconds(1.6);
  EXPECT_EQ(ads->showing(), "");
  EXPECT_EQ(heard->calls.back(), "finished 2");
  // The panel's object is looked for one frame after the video ended, since destroyed objects
  // leave the scene at the end of a frame.
  engine->frame(0.02);
  EXPECT_EQ(engine->scene().find("VideoAd"), nullptr) << "the panel is gone";
  EXPECT_FALSE(ads->isReady("rewardedVideo")) << "a shown video needs loading again";
}

TEST_F(PanelTest, ClosingBeforeTheEndSkips) {
  showVideo();
  seconds(1);
  auto close = ui::findControl("close");
  ASSERT_TRUE(close);
  engine->input().press(close->center);
  // Press and release get a frame each, so the button is seen down and then up. The third frame
  // leaves room for the result and the panel's removal.
  engine->frame(0.02);
  engine->input().release();
  engine->frame(0.02);
  engine->frame(0.02);
  EXPECT_EQ(heard->calls.back(), "finished 1");
  EXPECT_EQ(engine->scene().find("VideoAd"), nullptr);
}

TEST_F(PanelTest, ASceneLoadDuringTheVideoSkipsIt) {
  showVideo();
  engine->loadScene(0);
  engine->frame(0.02);
  EXPECT_EQ(ads->showing(), "");
  // The result goes to whoever listens in the new scene, as every result goes to every listener.
  heard = engine->scene().create("Listener").addComponent<Heard>();
  // This listener joins after the video was cut off and still hears the result, because results
  // wait for the next frame. Its list starts empty, so the exact comparison also rules out a
  // second call.
  ads->addListener(*heard);
  engine->frame(0.02);
  EXPECT_EQ(heard->calls, std::vector<std::string>{"finished 1"});
}

TEST_F(PanelTest, WithoutANetworkNothingLoadsAndAShowFails) {
  online = false;
  ads->load("rewardedVideo");
  // Twice the load time, so a load that was merely slow would show up as ready.
  seconds(2);
  EXPECT_FALSE(ads->isReady("rewardedVideo"));
  ads->show("rewardedVideo");
  engine->frame(0.02);
  // The first error comes from the load. The show adds the second error and the failed result, so
  // a game waiting for a result still gets one.
  EXPECT_EQ(heard->calls, (std::vector<std::string>{"error", "error", "finished 0"}));
  EXPECT_EQ(ads->panel(), nullptr);
}

}  // namespace
