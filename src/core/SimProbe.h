// What the headless runner reports about the run: its state and the in-run labels.
#pragma once
#include <string>
#include <string_view>

namespace game {

struct SimState {
  // "start", "intro", "running", "paused", "revive", "video", "burst" or "collection"; a section
  // played alone also ends "survived" or "caught".
  std::string state = "start";
  std::string score = "0";
  std::string level = "0";
  std::string gems = "0";
};

SimState describeRun();
// What describeRun says of the state and the level label alone, with nothing copied: what the
// autoplayer asks every frame.
const char* runState();
std::string_view levelShown();

// The section the cookie is in and the one below it, by name ("" where there is none): where a whole
// run ended, for whoever tunes the course. Read once at the end, not every frame.
struct CookieSections {
  std::string section, previous;
};
CookieSections sectionsAroundCookie();

}  // namespace game
