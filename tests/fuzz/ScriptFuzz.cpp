// Fuzzes the runner's script reader: every command it hands out is one the runner can carry out.
#include <cmath>
#include <set>
#include <sstream>

#include "FuzzSupport.h"
#include "Script.h"

// Drains a ScriptReader over the input and checks each command against the one before it. Times
// may repeat but not go back, while line numbers must rise. A ScriptError is an accepted ending if
// its message starts with "script line "; other exceptions escape and stop the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::set<std::string> verbs{"press", "move", "release", "tap",  "tap-control", "key",
                                           "ad",    "ads",  "network", "http", "http-fail"};
  std::istringstream in{std::string(fuzz::text(data, size))};
  sim::ScriptReader reader(in);
  double last = 0;
  std::uint64_t line = 0;
  try {
    while (auto c = reader.next()) {
      FUZZ_CHECK(std::isfinite(c->at) && c->at >= last);
      FUZZ_CHECK(c->line > line);
      FUZZ_CHECK(verbs.count(c->verb) == 1);
      FUZZ_CHECK(std::isfinite(c->x) && c->x >= 0 && c->x <= 1 && std::isfinite(c->y) && c->y >= 0 && c->y <= 1);
      // Text other than that of "http" must not end in a blank. Empty text needs its own test:
      // size() - 1 wraps round to npos, which is also what the search returns.
      if (c->verb != "http") FUZZ_CHECK(c->text.find_last_of(" \t\r") != c->text.size() - 1 || c->text.empty());
      last = c->at;
      line = c->line;
    }
  } catch (const sim::ScriptError& e) {
    FUZZ_CHECK(std::string_view(e.what()).rfind("script line ", 0) == 0);
  }
  return 0;
}
