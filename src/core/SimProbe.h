// What the headless runner reports about the run: its state and the in-run labels.
#pragma once
#include <string>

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

}  // namespace game
