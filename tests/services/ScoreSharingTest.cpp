// Score sharing: the capture, the hidden objects, the time scale and the exact Java-bridge calls of
// both share paths; off Android, the device's share sheet, or the image viewer and the clipboard.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "core/GameComponents.h"
#include "platform/Engine.h"
#include "platform/device/FrameScreenCapture.h"
#include "platform/device/RecordingClipboard.h"
#include "platform/device/RecordingJavaBridge.h"
#include "platform/device/RecordingScreenCapture.h"
#include "platform/device/RecordingShareSheet.h"
#include "platform/device/RecordingUrlOpener.h"
#include "platform/log/Log.h"
#include "platform/render/Rendering.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Ui.h"
#include "services/Screenshot.h"
#include "support/Launch.h"
#include "support/TestContent.h"

using namespace eng;
using game::Screenshot;

namespace {

// Goes into the content as `storeListingUrl` and comes back in the invitation texts, so both sides
// of the comparison use one constant.
const char* kListing = "https://brivolt.example/get";

struct ShareScene {
  testing_support::TempDir data;
  // "Hint" starts inactive on purpose. A share shows the listed objects afterwards instead of
  // restoring them, and a hidden one makes that visible.
  testing_support::TestContent content{R"({"objects": [
      {"name": "Buttons", "id": "buttons"},
      {"name": "Hint", "id": "hint", "active": false},
      {"name": "Sharing", "components": [{"class": "Screenshot", "gameObjects": ["#buttons", "#hint"]}]}]})",
                                       "", std::string(", \"storeListingUrl\": \"") + kListing + "\""};
  std::unique_ptr<Engine> engine;
  Screenshot* share = nullptr;
  GameObject* buttons = nullptr;
  GameObject* hint = nullptr;
  // Stays null when `sdkLevel` is 0, so the off-Android tests must not touch it.
  RecordingJavaBridge* java = nullptr;
  RecordingScreenCapture* capture = nullptr;
  std::vector<std::string> logged;
  log::Sink previousSink;
  // What was visible when the screen was captured.
  std::vector<std::pair<bool, bool>> visibleAtCapture;

  // `sdkLevel` 0: not an Android device (no Java bridge).
  explicit ShareScene(int sdkLevel, std::string appPackage = "com.vantelo.brivolt", bool shareSheet = false) {
    game::registerGameComponents();
    // Installed before the engine exists, so lines from building it and loading the scene are
    // recorded too.
    previousSink = log::setSink([this](log::Level, std::string_view m) { logged.emplace_back(m); });
    engine = std::make_unique<Engine>(content.path());
    if (sdkLevel > 0) java = &engine->addSystem<RecordingJavaBridge>(sdkLevel, appPackage);
    capture = &engine->addSystem<RecordingScreenCapture>(data.path());
    engine->addSystem<RecordingUrlOpener>();
    engine->addSystem<RecordingClipboard>();
    if (shareSheet) engine->addSystem<RecordingShareSheet>();
    engine->loadSceneNow(0);
    share = engine->scene().findObjectOfType<Screenshot>();
    // The indices follow the order of "gameObjects" in the JSON above: buttons first, hint second.
    buttons = share->gameObjects[0].get();
    hint = share->gameObjects[1].get();
    // Visibility has to be noted inside the capture, because the objects are shown again later in
    // the share. Set after loading, as it reads the two pointers taken just above.
    capture->onCapture = [this](const std::filesystem::path&, float) {
      visibleAtCapture.emplace_back(buttons->activeSelf(), hint->activeSelf());
    };
  }
  // The engine goes first, while the sink and the `logged` vector behind it still exist. The
  // earlier sink then returns before this object's members are destroyed.
  ~ShareScene() {
    engine.reset();
    log::setSink(previousSink);
  }
  // Goes through the operation table by name, as a bound control would. A failed ASSERT leaves
  // this helper but not the calling test.
  void press(const std::string& op) {
    const OpInfo* info = share->classInfo()->op(op);
    ASSERT_NE(info, nullptr) << op;
    info->call(*share, OpArg{});
  }
  void run(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame: 0.4 s gives 24 frames, 0.45 s gives 27 and 0.6
    // s gives 36, whatever the binary fraction does.
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) engine->frame(1.0 / 60);
  }
  // The file name is fixed, so a second share in the same scene names the same file.
  std::string shot() const { return (data.path() / "screenshot.png").string(); }
};

// The lines the recording bridge writes, with references numbered in the order they are made.
struct Expected {
  std::vector<std::string> lines;
  int next = 1;
  // Hands out the number at the moment of the call, so the builders below must call it in the
  // order in which the bridge makes its objects. One swapped or missing call shifts the numbers
  // after it.
  std::string ref() { return "#" + std::to_string(next++); }
  void add(std::string line) { lines.push_back(std::move(line)); }
  // A share reads each constant through the bridge just before using it, so this adds that read as
  // a line and returns the quoted value for the line that follows. A name not in the table makes
  // `at` throw.
  std::string field(const std::string& name) {
    const std::map<std::string, std::string> values = {{"ACTION_SEND", "android.intent.action.SEND"},
                                                       {"EXTRA_STREAM", "android.intent.extra.STREAM"},
                                                       {"EXTRA_TEXT", "android.intent.extra.TEXT"},
                                                       {"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"}};
    add("getStatic android.content.Intent." + name + " Ljava/lang/String; -> \"" + values.at(name) + "\"");
    return "\"" + values.at(name) + "\"";
  }
};

// The signatures start with a space and end with one, so a method name goes in front and the
// arguments follow directly.
const std::string kIntentResult = " (Ljava/lang/String;)Landroid/content/Intent; ";
const std::string kPutText = ".putExtra (Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent; ";
const std::string kPutStream = ".putExtra (Ljava/lang/String;Landroid/os/Parcelable;)Landroid/content/Intent; ";
const std::string kChooser =
    "static android.content.Intent.createChooser (Landroid/content/Intent;Ljava/lang/CharSequence;)"
    "Landroid/content/Intent; ";

// Up to level 24: a plain file URI.
std::vector<std::string> fileUriShare(const std::string& shot, const std::string& package) {
  Expected e;
  // The level is an int and takes no reference number, so the intent below is #1. The 24 is fixed
  // here, which ties this list to a scene built with level 24.
  e.add("getStatic android/os/Build$VERSION.SDK_INT I -> 24");
  std::string intent = e.ref();
  e.add("new android.content.Intent ()V -> " + intent);
  std::string action = e.field("ACTION_SEND");
  // The setter returns an Intent, and the bridge numbers that result as a new reference although
  // the share keeps using the first one. The number has to be used up here as well.
  e.add(intent + ".setAction" + kIntentResult + action + " -> " + e.ref());
  std::string uri = e.ref();
  e.add("static android.net.Uri.parse (Ljava/lang/String;)Landroid/net/Uri; \"file://" + shot + "\" -> " + uri);
  std::string stream = e.field("EXTRA_STREAM");
  e.add(intent + kPutStream + stream + " " + uri + " -> " + e.ref());
  std::string text = e.field("EXTRA_TEXT");
  e.add(intent + kPutText + text + " \"Can you beat my score? Download from " + kListing + "\" -> " + e.ref());
  // With a package the line takes #6, leaving #7 for the type, #8 for the activity and #9 for the
  // chooser. With an empty package it is absent and those three become #6, #7 and #8.
  if (!package.empty()) e.add(intent + ".setPackage" + kIntentResult + "\"" + package + "\" -> " + e.ref());
  e.add(intent + ".setType" + kIntentResult + "\"image/png\" -> " + e.ref());
  std::string activity = e.ref();
  e.add("currentActivity -> " + activity);
  std::string chooser = e.ref();
  e.add(kChooser + intent + " \"Share your new score\" -> " + chooser);
  e.add(activity + ".startActivity (Landroid/content/Intent;)V " + chooser);
  return e.lines;
}

// From level 25 on: a content URI granted through the file provider.
std::vector<std::string> contentUriShare(const std::string& shot, const std::string& package,
                                         const std::string& appPackage) {
  Expected e;
  e.add("getStatic android/os/Build$VERSION.SDK_INT I -> 25");
  // This path fetches the activity first, as #1, because it also needs it for the application
  // context; the file URI path fetches it near the end.
  std::string activity = e.ref();
  e.add("currentActivity -> " + activity);
  std::string intent = e.ref();
  e.add("new android.content.Intent ()V -> " + intent);
  std::string action = e.field("ACTION_SEND");
  e.add(intent + ".setAction" + kIntentResult + action + " -> " + e.ref());
  e.add(intent + ".setType" + kIntentResult + "\"image/png\" -> " + e.ref());
  std::string subject = e.field("EXTRA_SUBJECT");
  e.add(intent + kPutText + subject + " \"Brivolt\" -> " + e.ref());
  std::string text = e.field("EXTRA_TEXT");
  // Two spaces follow the question mark here and one in the file URI path. The lines are compared
  // as whole strings, so the difference counts.
  e.add(intent + kPutText + text + " \"Can you beat my score?  Download from " + kListing + "\" -> " + e.ref());
  std::string context = e.ref();
  e.add(activity + ".getApplicationContext ()Landroid/content/Context; -> " + context);
  // The package name is a string and takes no reference number. It is read from the running app
  // and forms the provider's authority below, such as "com.vantelo.brivolt.debug.provider".
  e.add(context + ".getPackageName ()Ljava/lang/String; -> \"" + appPackage + "\"");
  if (!package.empty()) e.add(intent + ".setPackage" + kIntentResult + "\"" + package + "\" -> " + e.ref());
  std::string file = e.ref();
  e.add("new java.io.File (Ljava/lang/String;)V \"" + shot + "\" -> " + file);
  std::string uri = e.ref();
  e.add(
      "static android.support.v4.content.FileProvider.getUriForFile "
      "(Landroid/content/Context;Ljava/lang/String;Ljava/io/File;)Landroid/net/Uri; " +
      context + " \"" + appPackage + ".provider\" " + file + " -> " + uri);
  // A content URI is closed to other apps until access is granted, so the intent carries the read
  // flag along with the stream.
  e.add("getStatic android.content.Intent.FLAG_GRANT_READ_URI_PERMISSION I -> 1");
  e.add(intent + ".addFlags (I)Landroid/content/Intent; 1 -> " + e.ref());
  std::string stream = e.field("EXTRA_STREAM");
  e.add(intent + kPutStream + stream + " " + uri + " -> " + e.ref());
  std::string chooser = e.ref();
  e.add(kChooser + intent + " \"Share your new score\" -> " + chooser);
  e.add(activity + ".startActivity (Landroid/content/Intent;)V " + chooser);
  return e.lines;
}

// Pairs an operation with the package its intent is limited to. An empty package means no
// `setPackage` call, which leaves the choice of app to the chooser.
struct Target {
  const char* op;
  const char* package;
};
const Target kTargets[] = {{"shareWapp", "com.whatsapp"},
                           {"shareInsta", "com.instagram.android"},
                           {"shareFB", "com.facebook.katana"},
                           {"shareTweet", "com.twitter.android"},
                           {"shareAll", ""}};

// Called straight after a press with no frame in between, so it also shows that hiding and
// capturing happen inside the press itself. The scale of 2 asks for a picture twice the screen's
// size.
void expectCapturedWithObjectsHidden(const ShareScene& s) {
  ASSERT_EQ(s.capture->shots().size(), 1u);
  EXPECT_EQ(s.capture->shots()[0].path, s.shot());
  EXPECT_EQ(s.capture->shots()[0].scale, 2.0f);
  ASSERT_EQ(s.visibleAtCapture.size(), 1u);
  EXPECT_EQ(s.visibleAtCapture[0], std::make_pair(false, false));
}

TEST(ScoreSharing, UpToLevel24TheFileUriGoesOutAfterTheWaitAndTimeGoesBackASecondLater) {
  for (const Target& t : kTargets) {
    // A scale of 0 is a paused game. The wait before sharing needs running time, so the share must
    // raise the scale to 1 and later bring back the 0.
    for (float scaleBefore : {1.0f, 0.0f}) {
      SCOPED_TRACE(std::string(t.op) + " at time scale " + std::to_string(scaleBefore));
      ShareScene s(24);
      s.engine->time().setTimeScale(scaleBefore);
      s.press(t.op);
      EXPECT_EQ(s.share->packageName, t.package);
      EXPECT_EQ(s.engine->time().timeScale(), 1.0f) << "the capture waits in running time";
      expectCapturedWithObjectsHidden(s);
      s.run(0.4);
      // The one call so far is the read of the SDK level, made at the press to choose the path.
      EXPECT_EQ(s.java->calls().size(), 1u) << "nothing is shared before the 0.5 s wait ends";
      EXPECT_FALSE(s.buttons->activeSelf());
      // Brings the total to 0.6 s, just past the 0.5 s wait.
      s.run(0.2);
      EXPECT_EQ(s.java->calls(), fileUriShare(s.shot(), t.package));
      EXPECT_TRUE(s.buttons->activeSelf());
      EXPECT_TRUE(s.hint->activeSelf()) << "shown afterwards although it was hidden before";
      EXPECT_EQ(s.engine->time().timeScale(), 1.0f) << "one second of real time first";
      // More than the one second of real time that follows the share on this path, so the scale
      // must be back by now.
      s.run(1.1);
      EXPECT_EQ(s.engine->time().timeScale(), scaleBefore) << "the scale the share began at";
      EXPECT_EQ(s.share->runningSequences(), 0u);
      EXPECT_EQ(s.java->held(), 0u) << "every Java object is let go";
      // The list still holds its single empty entry; the content URI path replaces that entry with
      // the file's path.
      EXPECT_EQ(s.share->filePaths, std::vector<std::string>{""}) << "this path keeps the file in a local";
    }
  }
}

TEST(ScoreSharing, FromLevel25TheFileProviderGrantsAContentUriAndTimeGoesBackAtOnce) {
  for (const Target& t : kTargets) {
    for (float scaleBefore : {1.0f, 0.0f}) {
      SCOPED_TRACE(std::string(t.op) + " at time scale " + std::to_string(scaleBefore));
      // A package name other than the default, so the expected authority can be met by asking the
      // device and not by a name fixed in the game.
      ShareScene s(25, "com.vantelo.brivolt.debug");
      s.engine->time().setTimeScale(scaleBefore);
      s.press(t.op);
      EXPECT_EQ(s.engine->time().timeScale(), 1.0f);
      expectCapturedWithObjectsHidden(s);
      // Filled at the press already, before the wait has begun to run down.
      EXPECT_EQ(s.share->filePaths, std::vector<std::string>{s.shot()});
      s.run(0.4);
      EXPECT_EQ(s.java->calls().size(), 1u);
      s.run(0.2);
      EXPECT_EQ(s.java->calls(), contentUriShare(s.shot(), t.package, "com.vantelo.brivolt.debug"));
      EXPECT_TRUE(s.buttons->activeSelf());
      EXPECT_TRUE(s.hint->activeSelf());
      // Checked 0.6 s after the press: unlike the file URI path, this one has no further second to
      // wait.
      EXPECT_EQ(s.engine->time().timeScale(), scaleBefore);
      EXPECT_EQ(s.share->runningSequences(), 0u);
      EXPECT_EQ(s.java->held(), 0u);
    }
  }
}

TEST(ScoreSharing, TheLevelDecidesThePath) {
  struct Case {
    int level;
    bool contentUri;
  };
  // 24 and 25 sit on either side of the switch, while 21 and 33 show that it holds further out.
  for (Case c : {Case{21, false}, Case{24, false}, Case{25, true}, Case{33, true}}) {
    ShareScene s(c.level);
    EXPECT_EQ(s.share->GetSDKLevel(), c.level);
    // Drops the level read that the direct `GetSDKLevel` call just recorded, so the lines searched
    // below come from the share.
    s.java->clearCalls();
    s.press("shareAll");
    s.run(0.6);
    bool sawProvider = false;
    for (auto& line : s.java->calls()) sawProvider |= line.find("getUriForFile") != std::string::npos;
    EXPECT_EQ(sawProvider, c.contentUri) << "level " << c.level;
  }
}

TEST(ScoreSharing, AFailingBridgeCallEndsTheShareWithObjectsShownAndTimeAsBefore) {
  struct Case {
    int level;
    const char* failingCall;
  };
  // The failures fall at different depths. "currentActivity" at 25 strikes before an object has
  // been made, "parse" when the intent already exists, and "startActivity" when everything is
  // built, so the `held()` check below covers both empty and full hands.
  for (Case c : {Case{24, "parse"}, Case{24, "startActivity"}, Case{25, "getUriForFile"}, Case{25, "currentActivity"},
                 Case{25, "new java.io.File"}}) {
    SCOPED_TRACE(std::to_string(c.level) + " failing at " + c.failingCall);
    ShareScene s(c.level);
    // Zero differs from the 1 a share sets while it waits, so a scale that was not brought back
    // would show.
    s.engine->time().setTimeScale(0);
    s.java->failOn(c.failingCall);
    s.press("shareFB");
    // Long enough for the 0.5 s wait and for the extra second of the file URI path.
    s.run(2);
    bool started = false;
    for (auto& line : s.java->calls())
      started |= line.find(".startActivity") != std::string::npos && line.find("thrown") == std::string::npos;
    EXPECT_FALSE(started) << "no share sheet";
    EXPECT_TRUE(s.buttons->activeSelf());
    EXPECT_TRUE(s.hint->activeSelf());
    EXPECT_EQ(s.engine->time().timeScale(), 0.0f) << "the scale the share began at";
    EXPECT_EQ(s.share->runningSequences(), 0u);
    EXPECT_EQ(s.java->held(), 0u);
    bool reported = false;
    for (auto& line : s.logged) reported |= line.find(c.failingCall) != std::string::npos;
    EXPECT_TRUE(reported) << "the failure is in the log";
  }
}

// The level is read before anything else happens. When that fails there is no path to choose, so
// the share ends without a capture and without touching the time scale.
TEST(ScoreSharing, AnUnreadableLevelSharesNothing) {
  ShareScene s(25);
  s.engine->time().setTimeScale(0);
  s.java->failOn("SDK_INT");
  s.press("shareAll");
  s.run(1);
  EXPECT_TRUE(s.capture->shots().empty());
  EXPECT_EQ(s.engine->time().timeScale(), 0.0f);
  EXPECT_EQ(s.share->runningSequences(), 0u);
}

TEST(ScoreSharing, OffAndroidThePictureOpensInTheViewerAndTheInvitationGoesToTheClipboard) {
  ShareScene s(0);
  // Without a Java bridge the level reads as 0, which sends the share down the off-Android path.
  EXPECT_EQ(s.share->GetSDKLevel(), 0);
  s.press("shareWapp");
  expectCapturedWithObjectsHidden(s);
  auto* opener = s.engine->system<RecordingUrlOpener>();
  auto* clipboard = s.engine->system<RecordingClipboard>();
  s.run(0.4);
  EXPECT_TRUE(opener->opened().empty());
  s.run(0.2);
  // The viewer gets a file URL and not a bare path. The target app plays no part here, although
  // `shareWapp` was pressed.
  EXPECT_EQ(opener->opened(), std::vector<std::string>{fileUrl(s.shot())});
  EXPECT_EQ(clipboard->texts(),
            std::vector<std::string>{std::string("Can you beat my score? Download from ") + kListing});
  EXPECT_TRUE(s.hint->activeSelf());
  EXPECT_EQ(s.engine->time().timeScale(), 1.0f) << "no share sheet to wait for; time runs as before";
}

TEST(ScoreSharing, OffAndroidADeviceShareSheetTakesThePictureAndTheInvitationTogether) {
  for (const Target& t : kTargets) {
    SCOPED_TRACE(t.op);
    // At level 0 no bridge is created, so the empty app package is not used.
    ShareScene s(0, "", true);
    s.press(t.op);
    expectCapturedWithObjectsHidden(s);
    auto* sheet = s.engine->system<RecordingShareSheet>();
    s.run(0.4);
    EXPECT_TRUE(sheet->offers().empty()) << "nothing is offered before the 0.5 s wait ends";
    // The same 0.5 s wait applies as on Android: 0.4 s is too early and 0.6 s is past it.
    s.run(0.2);
    ASSERT_EQ(sheet->offers().size(), 1u);
    EXPECT_EQ(sheet->offers()[0].file, s.shot());
    EXPECT_EQ(sheet->offers()[0].mimeType, "image/png");
    EXPECT_EQ(sheet->offers()[0].text, std::string("Can you beat my score? Download from ") + kListing);
    EXPECT_TRUE(s.engine->system<RecordingUrlOpener>()->opened().empty()) << "no image viewer as well";
    EXPECT_TRUE(s.engine->system<RecordingClipboard>()->texts().empty()) << "the invitation goes with the picture";
    EXPECT_TRUE(s.buttons->activeSelf());
    EXPECT_TRUE(s.hint->activeSelf());
    EXPECT_EQ(s.engine->time().timeScale(), 1.0f);
    EXPECT_EQ(s.share->runningSequences(), 0u);
  }
}

TEST(ScoreSharing, OverlappingSharesBothFinishAndTimeGoesBackWhenTheLastEnds) {
  ShareScene s(25);
  // Counts the shares that have reached their last bridge call.
  auto sheets = [&] {
    int n = 0;
    for (auto& line : s.java->calls()) n += line.find(".startActivity") != std::string::npos;
    return n;
  };
  s.engine->time().setTimeScale(0);
  s.press("shareAll");
  s.run(0.1);
  s.press("shareTweet");
  ASSERT_EQ(s.capture->shots().size(), 2u);
  EXPECT_EQ(s.capture->shots()[0].path, s.capture->shots()[1].path);
  // The second press came at 0.1 s, so the waits end at 0.5 s and 0.6 s. This run stops at 0.55 s,
  // between the two, with three frames to spare on either side.
  s.run(0.45);
  // The first share is over; time runs on for the second one's wait.
  EXPECT_EQ(sheets(), 1);
  EXPECT_EQ(s.engine->time().timeScale(), 1.0f);
  EXPECT_EQ(s.share->runningSequences(), 1u);
  s.run(0.2);
  EXPECT_EQ(sheets(), 2);
  // The field is shared by the shares of one behaviour and holds the target of the latest press.
  EXPECT_EQ(s.share->packageName, "com.twitter.android");
  // The second share began while the first had already set the scale to 1. Going back to what it
  // found itself would leave 1, so the 0 from before the first share has to be remembered across
  // both.
  EXPECT_EQ(s.engine->time().timeScale(), 0.0f) << "the scale the first share began at";
  EXPECT_EQ(s.java->held(), 0u);
}

// A time scale something else set while the share waited (a burst's slow motion) keeps its say.
TEST(ScoreSharing, ATimeScaleSetDuringTheShareIsLeftAlone) {
  ShareScene s(25);
  s.engine->time().setTimeScale(0);
  s.press("shareAll");
  s.run(0.2);
  // Differs both from the 0 before the share and from the 1 the share set, so the end of the share
  // can tell that something else has changed it.
  s.engine->time().setTimeScale(0.5f);
  // About 0.3 s of the wait is left, and at half speed that takes 0.6 s of frames, so one second
  // is enough for the share to end.
  s.run(1);
  ASSERT_EQ(s.share->runningSequences(), 0u);
  EXPECT_EQ(s.engine->time().timeScale(), 0.5f);
}

TEST(ScoreSharing, TheSummarysShareControlOffersThePictureToTheShareSheet) {
  {
    // Kept in its own block so this launch is gone before the next one starts; `ui::findControl`
    // takes no engine that would tell two apart.
    testing_support::Launch fresh;
    EXPECT_FALSE(ui::findControl("shareAll")) << "no summary, nothing to share";
  }
  // These stored values are what brings up the summary; the launch above had none.
  testing_support::Launch game({.ints = {{"isScore", 2}, {"score", 57}, {"BestScore", 80}}});
  auto& capture = game.engine().addSystem<RecordingScreenCapture>(std::filesystem::temp_directory_path());
  auto& sheet = game.engine().addSystem<RecordingShareSheet>();
  std::vector<std::pair<std::string, GameObject*>> watched;
  for (const char* name : {"ShareButton", "PlayButton", "TapHint", "Summary"})
    watched.emplace_back(name, &game.find(name));
  std::vector<std::string> hiddenAtCapture;
  capture.onCapture = [&](const std::filesystem::path&, float) {
    for (auto& [name, object] : watched)
      if (!object->activeInHierarchy()) hiddenAtCapture.push_back(name);
  };
  ASSERT_TRUE(ui::findControl("shareAll")) << "the summary card offers sharing";
  ASSERT_TRUE(game.tap("shareAll"));
  game.seconds(0.6);
  EXPECT_EQ(hiddenAtCapture, (std::vector<std::string>{"ShareButton"}))
      << "the score stays in the picture, the share control does not";
  ASSERT_EQ(sheet.offers().size(), 1u);
  EXPECT_EQ(sheet.offers()[0].file.filename(), "screenshot.png");
  // `rfind` with position 0 tests for a prefix. The address after it comes from the game's own
  // content and is not compared here.
  EXPECT_EQ(sheet.offers()[0].text.rfind("Can you beat my score? Download from ", 0), 0u);
  EXPECT_TRUE(ui::findControl("shareAll")) << "the control is back for another share";
}

// A share from the start screen leaves time running there: the quit dialog opened afterwards closes,
// and the play control under it takes a tap again.
TEST(ScoreSharing, AShareFromTheStartScreenLeavesTimeRunningForTheDialogsAfterIt) {
  // The two ways of sharing off Android end differently, one at a share sheet and one at the
  // viewer, and both must leave the scale at 1.
  for (bool withShareSheet : {true, false}) {
    SCOPED_TRACE(withShareSheet ? "a device share sheet" : "the image viewer");
    testing_support::Launch game({.ints = {{"isScore", 2}, {"score", 57}, {"BestScore", 80}}});
    game.engine().addSystem<RecordingScreenCapture>(std::filesystem::temp_directory_path());
    if (withShareSheet) game.engine().addSystem<RecordingShareSheet>();
    game.engine().addSystem<RecordingUrlOpener>();
    ASSERT_TRUE(game.tap("shareAll"));
    game.seconds(1);
    EXPECT_EQ(game.engine().time().timeScale(), 1.0f);
    ASSERT_TRUE(game.tap("showQuit"));
    ASSERT_TRUE(game.tap("hideQuit"));
    // Closing the dialog needs time to pass. With the scale stuck at 0 the panel would still be
    // shown here.
    game.seconds(0.7);
    EXPECT_FALSE(game.shown(game.menu().quitpanel)) << "the quit dialog closed";
    game.play();
    game.frames(2);
    EXPECT_TRUE(game::GameManager::gm->play) << "a run started";
  }
}

TEST(ScoreSharing, TheDrawnCaptureLeavesOutTheHiddenObjectsAtTwiceTheScreenSize) {
  testing_support::TempDir data;
  // The panel's anchors run from corner to corner with no extra size, so its red fills the canvas
  // and the centre pixel would be red unless the panel is hidden. The camera's background is
  // black.
  testing_support::TestContent content(R"({"objects": [
      {"name": "Main Camera", "position": [0, 0, -10],
       "components": [{"class": "Camera", "orthographicSize": 5, "background": [0, 0, 0, 1]}]},
      {"name": "Buttons", "id": "buttons", "components": [{"class": "Canvas"}], "children": [{"name": "Panel",
        "components": [{"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                       {"class": "Image", "color": "#ff0000"}]}]},
      {"name": "Sharing", "components": [{"class": "Screenshot", "gameObjects": ["#buttons"]}]}]})");
  game::registerGameComponents();
  Engine engine(content.path());
  engine.screen() = {180, 320};
  installRendering(engine, true);
  engine.addSystem<FrameScreenCapture>(engine, data.path());
  engine.addSystem<RecordingUrlOpener>();
  engine.loadSceneNow(0);
  engine.frame(1.0 / 60);
  auto* share = engine.scene().findObjectOfType<Screenshot>();
  // Called directly, with no frame before the file is read below, so the picture must be written
  // before `shareAll` returns.
  share->shareAll();

  auto file = data.path() / "screenshot.png";
  int w = 0, h = 0, n = 0;
  // The 4 asks for four channels whatever the file holds, which is why the pixel offset below
  // multiplies by 4 and not by `n`.
  unsigned char* px = stbi_load(file.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr) << "the capture is on disk at once";
  EXPECT_EQ(w, 360);
  EXPECT_EQ(h, 640);
  // Row 320 of 640 and column 180 of 360: (320 * 360 + 180) * 4 = 461520 bytes in.
  const unsigned char* centre = px + (320 * w + 180) * 4;
  // Full red would read near 255 and the black background near 0; the margin allows for small
  // rounding in drawing.
  EXPECT_LT(centre[0], 20) << "the red panel was hidden for the capture";
  stbi_image_free(px);

  // 40 frames are about 0.67 s, past the 0.5 s wait, so the panel is back and the picture has been
  // handed to the viewer.
  for (int i = 0; i < 40; ++i) engine.frame(1.0 / 60);
  EXPECT_TRUE(engine.scene().find("Buttons")->activeSelf());
  EXPECT_EQ(engine.system<RecordingUrlOpener>()->opened(), std::vector<std::string>{fileUrl(file)});
}

}  // namespace
