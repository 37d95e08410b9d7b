// The runner's device commands: scripted date replies reach the contest check, reachability can
// be switched, and an unscripted request simply stays open.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/Programs.h"
#include "support/TestContent.h"

namespace {

// Runs the simulator program on a one-scene content and checks from its scene dump whether the
// contest panel ended up active. The scene has a hidden panel and a component that refers to it by
// id, so only what happens during the run can show it. Each table row becomes one launch: the
// script goes into the content folder, the program runs for one simulated second, and the result
// carries exit status, panel state and error text back to the test.
struct SimRun {
  int status = -1;
  bool panelShown = false;
  std::string err;
};

SimRun runWithScript(const std::string& script) {
  testing_support::TestContent content(R"({"objects": [
      {"name": "ContestPanel", "id": "panel", "active": false},
      {"name": "Dates", "components": [{"class": "TimeManager", "contestPanel": "#panel"}]}]})",
                                       "", R"(, "contestServiceUrl": "http://dates.test/")");
  content.write("script.txt", script);
  auto r = testing_support::runProgram({BRIVOLT_SIM_EXE, "--content", content.path().string(), "--seconds", "1",
                                        "--script", (content.path() / "script.txt").string(), "--dump-scene"});
  SimRun out;
  out.status = r.status;
  out.err = r.err;
  // A failed launch may have printed no JSON, so parsing stops here and the caller reports the
  // status with the error text.
  if (r.status != 0) return out;
  for (auto& o : nlohmann::json::parse(r.out))
    if (o["path"] == "ContestPanel") out.panelShown = o["active"].get<bool>();
  return out;
}

TEST(SimDeviceCommands, DateRepliesAndReachabilityFollowTheScript) {
  struct Case {
    const char* script;
    bool panelShown;
  };
  // Three dates joined by slashes open the panel and two do not. In the fourth row a full reply
  // 0.1 s after a failure still leaves it hidden, and the empty script covers a request that is
  // never answered.
  const Case cases[] = {
      {"at 0.5 http 2001-02-03T04:05:06+00:00/2001-02-03T10:00:00+00:00/2001-02-03T07:00:00+00:00\n", true},
      {"at 0.2 network off\nat 0.3 network on\n"
       "at 0.5 http 2001-02-03T04:05:06+00:00/2001-02-03T10:00:00+00:00/2001-02-03T07:00:00+00:00\n",
       true},
      {"at 0.5 http 2001-02-03T04:05:06+00:00/2001-02-03T10:00:00+00:00\n", false},
      {"at 0.5 http-fail\nat 0.6 http 2001-02-03T04:05:06+00:00/2001-02-03T10:00:00+00:00/2001-02-03T07:00:00+00:00\n",
       false},
      {"", false},
  };
  for (const Case& c : cases) {
    SimRun r = runWithScript(c.script);
    ASSERT_EQ(r.status, 0) << c.script << r.err;
    EXPECT_EQ(r.panelShown, c.panelShown) << c.script;
  }
}

}  // namespace
