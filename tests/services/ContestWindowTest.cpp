// The contest window check: the panel follows the date service's reply, scripted and from the
// real service (nginx on loopback).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/GameComponents.h"
#include "platform/Engine.h"
#include "platform/backend/desktop/CurlHttpClient.h"
#include "platform/device/ScriptedHttpClient.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "services/IsoDateTime.h"
#include "services/TimeManager.h"
#include "support/ContestDateService.h"
#include "support/TestContent.h"

using namespace eng;
using game::Instant;
using game::TimeManager;
using testing_support::ContestDateService;

namespace {

// A scene with a contest panel and the behaviour that checks the window, asking `url`.
struct ContestScene {
  // Declared before `engine`, so on destruction the engine goes first and the content it was built
  // from goes after it.
  testing_support::TestContent content;
  std::unique_ptr<Engine> engine;
  TimeManager* check = nullptr;
  GameObject* panel = nullptr;

  // `url` is pasted between quotes into a JSON fragment without escaping, so it must not hold a
  // quote or a backslash. `panelShown` becomes the panel's "active" value, the visibility that
  // later checks compare against.
  ContestScene(const std::string& url, bool panelShown, bool realNetwork)
      : content(std::string(R"({"objects": [
          {"name": "ContestPanel", "id": "panel", "active": )") +
                    (panelShown ? "true" : "false") + R"(},
          {"name": "Dates", "components": [{"class": "TimeManager", "contestPanel": "#panel"}]}]})",
                "", ", \"contestServiceUrl\": \"" + url + "\"") {
    game::registerGameComponents();
    engine = std::make_unique<Engine>(content.path());
    // The HTTP client is added before the scene loads, so the check has one to ask from its first
    // moment. `realNetwork` picks which kind.
    if (realNetwork)
      engine->addSystem<CurlHttpClient>();
    else
      engine->addSystem<ScriptedHttpClient>();
    engine->loadSceneNow(0);
    check = engine->scene().findObjectOfType<TimeManager>();
    // Taken from the check's own reference, so the tests look at the very object the check
    // switches. Both raw pointers belong to the engine's scene and last no longer than it does.
    panel = check->contestPanel.get();
  }
  // Valid when the scene was built with `realNetwork` false; otherwise no scripted client was
  // added and there is nothing to dereference.
  ScriptedHttpClient& scripted() { return *engine->system<ScriptedHttpClient>(); }
  bool checking() const { return check->runningSequences() > 0; }
  // Frames until the check has ended. The cap only keeps a hung request from stalling the suite.
  void runUntilChecked() {
    // The deadline is in wall-clock time because a real request takes real time, while the frames
    // below advance the game by a fixed 1/60 s whatever the clock says.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // One frame runs before the first look at `checking()`. A check that starts with the first
    // frame would otherwise count as finished before it began.
    engine->frame(1.0 / 60);
    while (checking() && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      engine->frame(1.0 / 60);
    }
    // A failed ASSERT returns from this helper but not from the test that called it, so the
    // caller's expectations still run and may fail as well.
    ASSERT_FALSE(checking()) << "the date request never completed";
  }
};

const char* kStart = "2001-02-03T04:05:06+00:00";
const char* kEnd = "2001-02-03T10:00:00+00:00";

// `now` goes in as given, so a case can append further fields or a line end to the third field.
std::string reply(const std::string& now) { return std::string(kStart) + "/" + kEnd + "/" + now; }

TEST(ContestWindow, PanelFollowsTheReportedMomentWithBothBoundsInside) {
  struct Case {
    std::string reply;
    bool shown;
  };
  const Case cases[] = {
      {reply("2001-02-03T04:05:06+00:00"), true},   // at the start
      {reply("2001-02-03T10:00:00+00:00"), true},   // at the end
      {reply("2001-02-03T07:00:00+00:00"), true},   // inside; the device's own clock is years later
      {reply("2001-02-03T04:05:05+00:00"), false},  // a second early
      {reply("2001-02-03T10:00:01+00:00"), false},  // a second late
      {reply("2001-02-03T06:05:06+02:00"), true},   // the start, written two hours east
      {reply("2001-02-03T05:00:01-05:00"), false},  // a second after the end, written five hours west
      {reply("2001-02-03T07:00:00+00:00") + "/2099-01-01T00:00:00+00:00/x", true},  // fields after the third
      {reply("2001-02-03T07:00:00+00:00\n"), true},                                 // a line end after the reply
      {"2001-02-03T04:05:06Z/2001-02-03T10:00:00Z/2001-02-03T10:00:00Z", true},     // the zone letter for UTC
      {reply("2001-02-03T10:00:00.5+00:00"), false},                                // half a second late
      {reply("2001-02-03T04:05:06.000001Z\r\n"), true},                             // fractions, zone letter, line end
  };
  for (const Case& c : cases) {
    // Both starting states are tried because a check that did nothing would pass whenever the
    // panel already stood as expected.
    for (bool shownBefore : {false, true}) {
      ContestScene s("http://dates.test/contest", shownBefore, false);
      s.scripted().respond(c.reply);
      s.runUntilChecked();
      EXPECT_EQ(s.panel->activeSelf(), c.shown) << c.reply << " (panel shown before: " << shownBefore << ")";
      // The raw text is kept whole, with its extra fields and line ends, not just the part that
      // was read.
      EXPECT_EQ(s.check->_timeData, c.reply);
    }
  }
}

TEST(ContestWindow, AnUnusableReplyLeavesThePanelAsTheSceneHasIt) {
  // The list fails at different depths: no fields, a missing or empty third field, no dates at
  // all, a blank for the T, and finally two good bounds whose third field has a trailing blank or
  // lacks its offset.
  const char* cases[] = {
      "",
      "2001-02-03T04:05:06+00:00/2001-02-03T10:00:00+00:00",
      "2001-02-03T04:05:06+00:00/2001-02-03T10:00:00+00:00/",
      "yesterday/tomorrow/today",
      "2001-02-03 04:05:06/2001-02-03 10:00:00/2001-02-03 07:00:00",
      "2001-02-03T04:05:06+00:00/2001-02-03T10:00:00+00:00/2001-02-03T07:00:00+00:00 ",
      "2001-02-03T04:05:06+00:00/2001-02-03T10:00:00+00:00/2001-02-03T07:00:00",
  };
  for (const char* text : cases) {
    for (bool shownBefore : {false, true}) {
      ContestScene s("http://dates.test/contest", shownBefore, false);
      std::vector<std::string> lines;
      // Set after the scene is built, so lines logged while loading do not count towards the one
      // expected below.
      auto previous = eng::log::setSink([&](eng::log::Level, std::string_view m) { lines.emplace_back(m); });
      s.scripted().respond(text);
      s.runUntilChecked();
      // Put back before `lines` goes out of scope. `lines` is destroyed before `s`, so whatever
      // the engine logged on its way down would otherwise be written to a dead vector.
      eng::log::setSink(previous);
      EXPECT_EQ(s.panel->activeSelf(), shownBefore) << "reply \"" << text << "\"";
      EXPECT_EQ(lines.size(), 1u) << "one log line for the refused reply \"" << text << "\"";
    }
  }
  for (bool shownBefore : {false, true}) {
    ContestScene s("http://dates.test/contest", shownBefore, false);
    s.scripted().fail();
    s.runUntilChecked();
    EXPECT_EQ(s.panel->activeSelf(), shownBefore) << "failed request";
    EXPECT_EQ(s.check->_timeData, "");
  }
}

TEST(ContestWindow, FieldsReadBeforeABadOneKeepTheirValues) {
  ContestScene s("http://dates.test/contest", true, false);
  // The bounds are readable and "soon" is not, so the fields are stored one by one as they are
  // read rather than together at the end.
  s.scripted().respond(reply("soon"));
  s.runUntilChecked();
  EXPECT_EQ(s.check->eventStartTime, *game::parseIsoDateTime(kStart));
  EXPECT_EQ(s.check->eventEndTime, *game::parseIsoDateTime(kEnd));
  EXPECT_EQ(s.check->_currentDate, Instant{}) << "the bad third field is not stored";
  EXPECT_TRUE(s.panel->activeSelf());
}

TEST(ContestWindow, AsksTheConfiguredAddressOnceAndKeepsThePanelUntilTheReply) {
  ContestScene s("http://dates.test/contest?game=1", true, false);
  // Half a second of frames with no reply scripted: the request stays open, and more frames must
  // not send it again.
  for (int i = 0; i < 30; ++i) s.engine->frame(1.0 / 60);
  EXPECT_TRUE(s.panel->activeSelf()) << "no reply yet: the scene's visibility stands";
  EXPECT_EQ(s.scripted().requested(), std::vector<std::string>{"http://dates.test/contest?game=1"});
  // 03:00:00 is more than an hour before the 04:05:06 start, so the visible panel has to
  // disappear, which shows that the reply was acted on.
  s.scripted().respond(reply("2001-02-03T03:00:00+00:00"));
  s.runUntilChecked();
  EXPECT_FALSE(s.panel->activeSelf());
  for (int i = 0; i < 30; ++i) s.engine->frame(1.0 / 60);
  EXPECT_EQ(s.scripted().requested().size(), 1u) << "one request per set-up, no refresh";
}

TEST(ContestWindow, CheckDateCanBeBoundToAControl) {
  ContestScene s("http://dates.test/contest", false, false);
  s.check->eventStartTime = *game::parseIsoDateTime(kStart);
  s.check->eventEndTime = *game::parseIsoDateTime(kEnd);
  s.check->_currentDate = *game::parseIsoDateTime(kEnd);
  // Looked up by name in the class's operation table, the way a control reaches it. The fields are
  // filled by hand and no frame runs, so the operation must work at once and without a reply; the
  // current date equals the end bound, which still counts as inside.
  const OpInfo* op = s.check->classInfo()->op("checkDate");
  ASSERT_NE(op, nullptr);
  op->call(*s.check, OpArg{});
  EXPECT_TRUE(s.panel->activeSelf());
}

// ---- Against the real service ----

std::string isoFromNow(std::chrono::seconds offset) {
  // Rounded down to a whole second, since the formatter writes out a fraction when there is one.
  auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  return game::formatIsoDateTime(now + offset);
}

using std::chrono::hours;

TEST(ContestWindowWithNginx, ShownInsideTheWindowAndHiddenOutsideIt) {
  struct Case {
    const char* what;
    hours from, to;
    // The sign follows the POSIX TZ rule: BRV-05:45 is a clock 5 h 45 min ahead of UTC.
    const char* tz;
    bool shown;
  };
  // The window edges lie at least an hour from now, so the seconds spent starting the service
  // cannot change a result.
  const Case cases[] = {
      {"around now", hours(-1), hours(1), "", true},
      {"around now, server five hours and 45 minutes east", hours(-1), hours(1), "BRV-05:45", true},
      {"around now, server three hours west", hours(-1), hours(1), "BRV+03:00", true},
      {"over", hours(-3), hours(-2), "", false},
      {"to come", hours(2), hours(3), "", false},
      {"to come, server far east", hours(2), hours(3), "BRV-05:45", false},
  };
  for (const Case& c : cases) {
    auto service = ContestDateService::window(isoFromNow(c.from), isoFromNow(c.to), c.tz);
    ASSERT_TRUE(service.running()) << service.error();
    // The panel starts opposite to what is expected, so passing takes a real change.
    ContestScene s(service.url(), !c.shown, true);
    s.runUntilChecked();
    EXPECT_EQ(s.panel->activeSelf(), c.shown) << c.what << ": " << s.check->_timeData;
  }
}

TEST(ContestWindowWithNginx, BothBoundsCount) {
  std::string t = isoFromNow(std::chrono::seconds(0));
  // A fixed reply lets the reported moment equal a bound to the second, which a running clock
  // would hit by chance. The three texts are a window of zero length, a moment at the start and a
  // moment at the end.
  for (const std::string& text :
       {t + "/" + t + "/" + t, t + "/" + isoFromNow(hours(1)) + "/" + t, isoFromNow(hours(-1)) + "/" + t + "/" + t}) {
    auto service = ContestDateService::reply(text);
    ASSERT_TRUE(service.running()) << service.error();
    ContestScene s(service.url(), false, true);
    s.runUntilChecked();
    EXPECT_TRUE(s.panel->activeSelf()) << text;
  }
}

TEST(ContestWindowWithNginx, UnusableRepliesAndNoServerLeaveThePanelAlone) {
  const std::string two = isoFromNow(hours(-1)) + "/" + isoFromNow(hours(1));
  for (const std::string& text : {std::string(""), two, std::string("yesterday/tomorrow/today")}) {
    for (bool shownBefore : {false, true}) {
      auto service = ContestDateService::reply(text);
      ASSERT_TRUE(service.running()) << service.error();
      ContestScene s(service.url(), shownBefore, true);
      s.runUntilChecked();
      // Shows that the text did arrive, so the unchanged panel comes from refusing it and not from
      // a lost reply.
      EXPECT_EQ(s.check->_timeData, text);
      EXPECT_EQ(s.panel->activeSelf(), shownBefore) << "reply \"" << text << "\"";
    }
  }
  for (bool shownBefore : {false, true}) {
    // A port just reported free stands in for an absent server; `_timeData` staying empty shows
    // that no reply came.
    int port = testing_support::freeLoopbackPort();
    ContestScene s("http://127.0.0.1:" + std::to_string(port) + "/", shownBefore, true);
    s.runUntilChecked();
    EXPECT_EQ(s.panel->activeSelf(), shownBefore) << "no server";
    EXPECT_EQ(s.check->_timeData, "");
  }
}

}  // namespace
