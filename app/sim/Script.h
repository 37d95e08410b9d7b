// The runner's script: timed input commands, one a line, checked before the run starts.
#pragma once
#include <istream>
#include <string>
#include <vector>

namespace sim {

struct Command {
  int line = 0;
  double at = 0;
  std::string verb;     // press, move, release, tap, tap-control, key, ad, ads, network, http, http-fail
  double x = 0, y = 0;  // screen fractions for pointer commands
  std::string text;     // operation, key, result, state or body
};

// Parses a whole script; throws ScriptError naming the line.
std::vector<Command> parseScript(std::istream& in);

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace sim
