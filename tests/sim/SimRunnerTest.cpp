// The headless runner as outside callers use it: options, exit statuses, dumps, persistence.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/store/FileStore.h"
#include "services/StoredArrays.h"
#include "support/TestContent.h"

namespace {

// Launches the simulator through the shell and judges it by what an outside caller sees: exit
// status, standard output and standard error. Each launch gets its own temporary folder for the
// redirected streams, and the output is read as one JSON document per line, in the order printed.
// Launches share state only when a test hands them the same data folder. Most tests use the small
// fixture content or content written on the spot; those that name no content play the game's own.
struct Result {
  int status = -1;
  std::string out, err;
  // Parses afresh on each call. Empty lines are skipped, but a line that is not JSON makes parse
  // throw, so stray text on standard output fails the test.
  std::vector<nlohmann::json> docs() const {
    std::vector<nlohmann::json> d;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
      if (!line.empty()) d.push_back(nlohmann::json::parse(line));
    return d;
  }
};

// The arguments are pasted into a shell command, so spaces separate them. Standard input always
// comes from a file, even an empty one, so a launch with "--script -" reads stdinText and then
// meets the end of input instead of waiting on a terminal.
Result runSim(const std::string& args, const std::string& stdinText = "") {
  testing_support::TempDir io;
  io.write("in.txt", stdinText);
  std::string cmd = std::string(BRIVOLT_SIM_EXE) + " " + args + " <" + (io.path() / "in.txt").string() + " >" +
                    (io.path() / "out.txt").string() + " 2>" + (io.path() / "err.txt").string();
  int raw = std::system(cmd.c_str());
  Result r;
  // std::system returns a wait status, from which the exit code must be extracted. A command that
  // did not exit normally gives -1, which matches no status expected here.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  auto slurp = [&](const char* f) {
    std::ifstream in(io.path() / f);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  // Both streams are copied into strings because the files belong to a folder local to this call.
  r.out = slurp("out.txt");
  r.err = slurp("err.txt");
  return r;
}

const std::string kTiny = std::string("--content ") + BRIVOLT_TEST_FIXTURES + "/tiny";

TEST(SimRunner, SummaryCountsFramesOfSimulatedTime) {
  // 2 seconds at 30 frames a second make the 60 frames expected below.
  Result r = runSim(kTiny + " --seconds 2 --fps 30 --seed 7 --summary");
  ASSERT_EQ(r.status, 0) << r.err;
  auto docs = r.docs();
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0]["frames"], 60);
  EXPECT_DOUBLE_EQ(docs[0]["seconds"].get<double>(), 2.0);
  EXPECT_EQ(docs[0]["seed"], 7);
  EXPECT_EQ(docs[0]["reloads"], 0);
  // Only the type is checked here, so the fixture's actual texts may change freely.
  for (const char* key : {"state", "score", "level", "gems"}) EXPECT_TRUE(docs[0][key].is_string()) << key;
}

// --timings prints the summary with the wall-clock time of every frame and of the frames that loaded a
// scene (an idle player's runs end in game overs, each loading the start screen again).
TEST(SimRunner, TimingsCountEveryFrameAndEveryReload) {
  Result r = runSim("--autoplay --autoplay-skill idle --seconds 30 --timings");
  ASSERT_EQ(r.status, 0) << r.err;
  auto docs = r.docs();
  ASSERT_EQ(docs.size(), 1u) << "the summary, with the timings in it";
  const nlohmann::json& t = docs[0]["timings"];
  EXPECT_EQ(t["frameMs"]["count"], docs[0]["frames"]);
  // Without at least one reload the next comparison could hold as 0 against 0 and prove nothing.
  ASSERT_GE(docs[0]["reloads"].get<int>(), 1);
  EXPECT_EQ(t["reloadFrameMs"]["count"], docs[0]["reloads"]);
  for (const char* part : {"frameMs", "reloadFrameMs"}) {
    SCOPED_TRACE(part);
    EXPECT_GT(t[part]["median"].get<double>(), 0);
    EXPECT_LE(t[part]["median"].get<double>(), t[part]["max"].get<double>());
  }
  EXPECT_GT(t["wallSeconds"].get<double>(), 0);
  // The speed must agree with 30 simulated seconds divided by the wall time. The slack grows with
  // the value: at 60 times real time it is 0.1 + 0.06 = 0.16.
  EXPECT_NEAR(t["timesRealTime"].get<double>(), 30 / t["wallSeconds"].get<double>(),
              0.1 + 0.001 * t["timesRealTime"].get<double>());
}

TEST(SimRunner, DumpsComeInOrderAndStoreSurvivesBetweenLaunches) {
  testing_support::TempDir data;
  {
    // What an earlier launch left behind.
    eng::FileStore store(data.path());
    store.setInt("music", 2);
    game::StoredArrays::SaveFloats(store, "cvbnm", {1.1f, 7.7f});
    game::StoredArrays::SaveInts(store, "wsxnko", {-1, 3});
  }
  Result r = runSim(kTiny + " --data " + data.path().string() + " --seconds 1 --summary --dump-store --dump-scene");
  ASSERT_EQ(r.status, 0) << r.err;
  auto docs = r.docs();
  ASSERT_EQ(docs.size(), 3u) << r.out;
  EXPECT_TRUE(docs[0].contains("frames"));
  const auto& st = docs[1];
  EXPECT_EQ(st["music"], 2);
  EXPECT_EQ(st["cvbnm"]["text"], "AM3MjD9mZvZA");
  // The comparison is made in doubles, so the dump has to give 1.1 and not the widened float
  // 1.10000002.
  EXPECT_EQ(st["cvbnm"]["floats"], nlohmann::json::parse("[1.1, 7.7]"));
  EXPECT_EQ(st["wsxnko"]["ints"], nlohmann::json::parse("[-1, 3]"));
  ASSERT_TRUE(docs[2].is_array());
  // Without this flag the loop would pass silently if the dump left out inactive objects.
  bool sawHidden = false;
  for (auto& o : docs[2])
    if (o["path"] == "Hidden") {
      sawHidden = true;
      EXPECT_EQ(o["tag"], "Gem");
      EXPECT_EQ(o["active"], false);
      EXPECT_EQ(o["position"], nlohmann::json::parse("[1.0, 2.0, 0.0]"));
    }
  EXPECT_TRUE(sawHidden);
  EXPECT_TRUE(std::any_of(docs[2].begin(), docs[2].end(), [](auto& o) { return o["path"] == "Hub/GameplayUI"; }));
}

TEST(SimRunner, WithoutDataFolderNothingIsKept) {
  // Zero seconds is a valid length: the run still ends normally and prints its dump, here an empty
  // object.
  Result r = runSim(kTiny + " --seconds 0 --dump-store");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.docs().at(0), nlohmann::json::object());
}

// One refused launch. The script is fed to standard input, so it matters only where args holds
// "--script -"; message is a part of the error text, not the whole of it.
struct BadRun {
  const char* args;
  const char* script;
  int status;
  const char* message;
};

TEST(SimRunner, BadInputGivesItsExitStatusAndSaysWhere) {
  const std::string missing = std::string(BRIVOLT_TEST_FIXTURES) + "/no-such-content";
  const BadRun cases[] = {
      {"--seconds", "", 2, "--seconds needs a value"},
      {"--fps zero", "", 2, "--fps expects a number"},
      {"--screen 10by20", "", 2, "--screen expects WxH"},
      {"--until never", "", 2, "--until takes"},
      {"--bogus", "", 2, "unknown option --bogus"},
      {"--script -", "at 1 press 0.5 0.5\nat 0.5 release\n", 2, "script line 2: time goes backwards"},
      {"--script -", "# comment\n\nat 1 jump\n", 2, "script line 3: unknown command"},
      {"--script -", "at 1 press 2 0.5\n", 2, "script line 1: coordinates"},
      {"--script -", "at 1 ad maybe\n", 2, "script line 1: ad takes"},
      // Numbers: NaN, infinities and values out of range are refused, never converted.
      {"--seed 1e30", "", 2, "--seed expects a whole number"},
      {"--seed -1", "", 2, "--seed expects a whole number"},
      {"--scene 1e10", "", 2, "--scene expects a scene number"},
      {"--scene 4294967296", "", 2, "--scene expects a scene number"},
      {"--seconds 2e17", "", 2, "--seconds expects a number from 0 to 1e7"},
      {"--seconds nan", "", 2, "--seconds expects"},
      {"--fps inf", "", 2, "--fps expects a number"},
      {"--screen 4294967312x64", "", 2, "--screen expects WxH"},
      {"--set fixedStep=nan", "", 2, "--set fixedStep expects a number"},
      {"--script -", "at nan press 0.5 0.5\n", 2, "script line 1: expected a number for the time"},
      {"--script -", "at 0 press nan 0.5\n", 2, "script line 1: expected a number for x"},
      {"--script -", "at 0 move 0.5 -inf\n", 2, "script line 1: expected a number for y"},
      {"--script -", "at 0 release\nat 1e999 release\n", 2, "script line 2: expected a number for the time"},
      {"--script /no/such/script", "", 2, "--script /no/such/script cannot be read"},
      {"--script /", "", 2, "--script / is a folder"},
  };
  for (const auto& c : cases) {
    Result r = runSim(kTiny + " " + c.args, c.script);
    EXPECT_EQ(r.status, c.status) << c.args << " " << c.script;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // Content that cannot be loaded has its own status, 3, apart from the 2 of a bad command line or
  // script.
  Result r = runSim("--content " + missing + " --seconds 1");
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("settings.json"), std::string::npos) << r.err;
}

TEST(SimRunner, BrokenSceneNamesFileAndPlace) {
  testing_support::TestContent content(R"({"objects": [{"name": "A", "components": [{"class": "NoSuchThing"}]}]})");
  Result r = runSim("--content " + content.path().string() + " --seconds 1");
  EXPECT_EQ(r.status, 3);
  // The place is given as a path into the JSON: first object, its first component, that
  // component's class.
  EXPECT_NE(r.err.find("scenes/a.json: /objects/0/components/0/class: unknown component class \"NoSuchThing\""),
            std::string::npos)
      << r.err;
}

TEST(SimRunner, ScriptedPointerAndKeysAreAccepted) {
  // One command of each pointer kind and a key, in rising time order. Only the exit status is
  // checked, not what the input does.
  Result r = runSim(kTiny + " --seconds 1 --summary --script -",
                    "at 0 press 0.5 0.5\nat 0.1 move 0.2 0.8\nat 0.2 release\nat 0.3 tap 0.1 0.1\nat 0.4 key r\n");
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(SimRunner, SceneOptionLoadsAnotherSceneOfTheContent) {
  testing_support::TestContent content(R"({"objects": [{"name": "First"}]})", R"({"objects": [{"name": "Second"}]})");
  const std::string base = "--content " + content.path().string() + " --seconds 0.1 --dump-scene";
  Result r = runSim(base + " --scene 1");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Second"), std::string::npos);
  // The first scene's object must be absent as well, which shows that scene 1 was loaded instead
  // of scene 0 and not on top of it.
  EXPECT_EQ(r.out.find("First"), std::string::npos);
  // The content has scenes 0 and 1. Number 2 is well formed but missing from the content, hence
  // status 3, while a word is a bad option value, hence 2.
  EXPECT_EQ(runSim(base + " --scene 2").status, 3) << "no such scene";
  EXPECT_EQ(runSim(base + " --scene one").status, 2);
  EXPECT_EQ(runSim(base + " --scene 1 --show-paths").status, 0);
}

}  // namespace

namespace {

// Blanks at the end of a line mean nothing: the control is found and the key pressed.
TEST(SimRunner, TrailingBlanksOnALineAreIgnored) {
  Result r = runSim("--seconds 1 --dump-store --script -", "at 0.5 tap-control toggleMusic \t \nat 0.7 key r  \n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.docs().at(0)["music"], 2);
}

// Two launches of the real game on one data folder: the second finds what the first stored.
TEST(SimRunner, ASecondLaunchSeesWhatTheFirstStored) {
  testing_support::TempDir data;
  const std::string launch = "--data " + data.path().string() + " --seconds 1 --dump-store";
  Result first = runSim(launch + " --script -", "at 0.5 tap-control toggleMusic\n");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.docs().at(0)["music"], 2) << "the sound switch was turned off";
  // This launch has no script and touches no control, so the 2 it reports can only come from the
  // data folder.
  Result second = runSim(launch);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.docs().at(0)["music"], 2) << "a later launch keeps the switch as it was left";
}

}  // namespace

namespace {

// On a wide screen the script's positions are still fractions of the whole screen: a drag that
// starts in the margin beside the field steers the shield by its length in the field.
TEST(SimRunner, OnAWideScreenADragFromTheMarginSteersTheShield) {
  // Launches a run and returns the shield's horizontal position at its end. The press at 0.05 is
  // pixel 96 of 1920, and the move to 0.129166667 is pixel 248, 152 further on. The test subtracts
  // a run without the move, so the shield's resting position cancels out.
  auto shieldX = [](const std::string& drag) {
    Result r = runSim("--screen 1920x1080 --seconds 1.5 --dump-scene --script -",
                      "at 0.5 tap-control playgame\nat 1 press 0.05 0.7\n" + drag);
    // ASSERT macros return without a value and cannot be used in a lambda that returns a float, so
    // failures are recorded with EXPECT and ADD_FAILURE.
    EXPECT_EQ(r.status, 0) << r.err;
    const nlohmann::json scene = r.docs().at(0);
    for (const auto& o : scene)
      if (o["tag"] == "handle") return o["position"][0].get<float>();
    ADD_FAILURE() << "no shield in the scene";
    return 0.0f;
  };
  // 152 pixels are a quarter of the 608-pixel field, a quarter of its 6.75 units.
  EXPECT_NEAR(shieldX("at 1.1 move 0.129166667 0.7\n") - shieldX(""), 6.75f / 4, 0.01f);
}

// After a run, the summary's share control captures the screen into the data folder.
TEST(SimRunner, TheSummarysShareControlSavesACapture) {
  // The idle run's first hit comes when the course brings it; a first run finds the moment.
  Result idle = runSim("--seconds 60 --until hit --summary --script -", "at 0.5 tap-control playgame\n");
  ASSERT_EQ(idle.status, 0) << idle.err;
  const double hit = idle.docs().at(0)["seconds"].get<double>();
  // Builds the start of a script line relative to the hit: with a hit at 20 seconds, at(0.5) gives
  // "at 20.500000 ", with the blank that separates the command.
  auto at = [&](double after) { return "at " + std::to_string(hit + after) + " "; };
  testing_support::TempDir data;
  // The second run opens with the same tap and the same default seed, so the hit must come at the
  // same time for the offsets to fit. It plays on past the hit, taps 0.5 and 3 seconds after it,
  // and ends at 5, which leaves two seconds for the share to finish.
  Result r = runSim(
      "--data " + data.path().string() + " --seconds " + std::to_string(hit + 5) + " --summary --script -",
      "at 0.5 tap-control playgame\n" + at(0.5) + "tap-control explodeCookie\n" + at(3) + "tap-control shareAll\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.docs().at(0)["state"], "start");
  // file_size throws when the file is missing, and the lower bound rules out an empty or barely
  // started image.
  EXPECT_GT(std::filesystem::file_size(data.path() / "screenshot.png"), 1000u);
  EXPECT_EQ(r.docs().at(0)["timeScale"], 1.0) << "the start screen's time runs on after the share, as before it";
}

}  // namespace
