// Script lines: "at T verb args"; blank lines and # comments are skipped; times never go back.
#include "Script.h"

#include <sstream>

namespace sim {
namespace {
[[noreturn]] void bad(int line, const std::string& what) {
  throw ScriptError("script line " + std::to_string(line) + ": " + what);
}

double number(std::istringstream& in, int line, const char* what) {
  std::string tok;
  if (!(in >> tok)) bad(line, std::string("missing ") + what);
  try {
    size_t used = 0;
    double v = std::stod(tok, &used);
    if (used != tok.size()) throw std::invalid_argument(tok);
    return v;
  } catch (const std::exception&) {
    bad(line, std::string("expected a number for ") + what + ", found \"" + tok + "\"");
  }
}

std::string rest(std::istringstream& in) {
  std::string r;
  std::getline(in, r);
  size_t start = r.find_first_not_of(" \t");
  return start == std::string::npos ? "" : r.substr(start);
}
}  // namespace

std::vector<Command> parseScript(std::istream& input) {
  std::vector<Command> out;
  std::string raw;
  int lineNo = 0;
  double last = 0;
  while (std::getline(input, raw)) {
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    size_t first = raw.find_first_not_of(" \t");
    if (first == std::string::npos || raw[first] == '#') continue;
    std::istringstream in(raw);
    std::string at;
    in >> at;
    if (at != "at") bad(lineNo, "a command starts with \"at T\"");
    Command c;
    c.line = lineNo;
    c.at = number(in, lineNo, "the time");
    if (c.at < 0) bad(lineNo, "times start at 0");
    if (c.at < last) bad(lineNo, "time goes backwards");
    last = c.at;
    if (!(in >> c.verb)) bad(lineNo, "missing command");
    if (c.verb == "press" || c.verb == "move" || c.verb == "tap") {
      c.x = number(in, lineNo, "x");
      c.y = number(in, lineNo, "y");
      if (c.x < 0 || c.x > 1 || c.y < 0 || c.y > 1) bad(lineNo, "coordinates are fractions of the screen, 0 to 1");
    } else if (c.verb == "release" || c.verb == "http-fail") {
    } else if (c.verb == "tap-control" || c.verb == "key") {
      c.text = rest(in);
      if (c.text.empty()) bad(lineNo, c.verb + " needs an argument");
      if (c.verb == "key") {
        std::istringstream k(c.text);
        std::string one, extra;
        k >> one;
        if (k >> extra) bad(lineNo, "key takes one key name");
        c.text = one;
      }
      in.setstate(std::ios::eofbit);
    } else if (c.verb == "ad") {
      in >> c.text;
      if (c.text != "finished" && c.text != "skipped" && c.text != "failed")
        bad(lineNo, "ad takes finished, skipped or failed");
    } else if (c.verb == "ads") {
      in >> c.text;
      if (c.text != "ready" && c.text != "unready") bad(lineNo, "ads takes ready or unready");
    } else if (c.verb == "network") {
      in >> c.text;
      if (c.text != "on" && c.text != "off") bad(lineNo, "network takes on or off");
    } else if (c.verb == "http") {
      c.text = rest(in);
      in.setstate(std::ios::eofbit);
    } else {
      bad(lineNo, "unknown command \"" + c.verb + "\"");
    }
    std::string extra;
    if (in >> extra) bad(lineNo, "unexpected \"" + extra + "\"");
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace sim
