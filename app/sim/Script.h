// The runner's script: timed input commands, one a line, read as the run reaches them.
#pragma once
#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sim {

struct Command {
  std::uint64_t line = 0;
  double at = 0;
  std::string verb;     // press, move, release, tap, tap-control, key, ad, ads, network, http, http-fail
  double x = 0, y = 0;  // screen fractions for pointer commands
  std::string text;     // operation, key, result, state or body
};

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads a script one line at a time, so a script of any length costs the memory of one line.
class ScriptReader {
 public:
  // No line may be longer than this (an http body is a few hundred bytes).
  static constexpr std::size_t kMaxLine = 1 << 20;

  explicit ScriptReader(std::istream& in) : in_(in) {}

  // The next command; nullopt at the end. Throws ScriptError naming the line.
  std::optional<Command> next();

 private:
  std::istream& in_;
  std::uint64_t line_ = 0;
  double last_ = 0;
};

// Every command of a script at once (tests).
std::vector<Command> parseScript(std::istream& in);

}  // namespace sim
