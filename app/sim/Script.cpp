// Script lines: "at T verb args"; blank lines and # comments are skipped; times never go back.
#include "Script.h"

#include <sstream>

#include "Numbers.h"

namespace sim {
namespace {
[[noreturn]] void bad(std::uint64_t line, const std::string& what) {
  throw ScriptError("script line " + std::to_string(line) + ": " + what);
}

// A finite number; NaN would pass every range check below and stop the script's clock.
double number(std::istringstream& in, std::uint64_t line, const char* what) {
  std::string tok;
  if (!(in >> tok)) bad(line, std::string("missing ") + what);
  std::optional<double> v = finiteNumber(tok);
  if (!v) bad(line, std::string("expected a number for ") + what + ", found \"" + tok + "\"");
  return *v;
}

std::string rest(std::istringstream& in) {
  std::string r;
  std::getline(in, r);
  size_t start = r.find_first_not_of(" \t");
  return start == std::string::npos ? "" : r.substr(start);
}

// Reads one line of at most `max` bytes; false at the end of the input.
bool readLine(std::istream& in, std::string& line, std::size_t max, std::uint64_t lineNo) {
  line.clear();
  for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
    if (c == '\n') return true;
    if (line.size() == max) bad(lineNo, "the line is longer than " + std::to_string(max) + " bytes");
    line.push_back(static_cast<char>(c));
  }
  return !line.empty();
}
}  // namespace

std::optional<Command> ScriptReader::next() {
  std::string raw;
  while (readLine(in_, raw, kMaxLine, line_ + 1)) {
    ++line_;
    size_t first = raw.find_first_not_of(" \t\r");
    if (first == std::string::npos || raw[first] == '#') continue;
    std::istringstream in(raw);
    std::string at;
    in >> at;
    if (at != "at") bad(line_, "a command starts with \"at T\"");
    Command c;
    c.line = line_;
    c.at = number(in, line_, "the time");
    if (c.at < 0) bad(line_, "times start at 0");
    if (c.at < last_) bad(line_, "time goes backwards");
    last_ = c.at;
    if (!(in >> c.verb)) bad(line_, "missing command");
    std::string args = rest(in);
    if (c.verb == "http") {
      // The body is the rest of the line as it stands, blanks included (a CR line end excepted).
      if (!args.empty() && args.back() == '\r') args.pop_back();
      c.text = std::move(args);
      return c;
    }
    // Anywhere else, blanks (and a CR) at the end of a line mean nothing.
    args.erase(args.find_last_not_of(" \t\r") + 1);
    in = std::istringstream(args);
    if (c.verb == "press" || c.verb == "move" || c.verb == "tap") {
      c.x = number(in, line_, "x");
      c.y = number(in, line_, "y");
      if (c.x < 0 || c.x > 1 || c.y < 0 || c.y > 1) bad(line_, "coordinates are fractions of the screen, 0 to 1");
    } else if (c.verb == "release" || c.verb == "http-fail") {
    } else if (c.verb == "tap-control" || c.verb == "key") {
      c.text = rest(in);
      if (c.text.empty()) bad(line_, c.verb + " needs an argument");
      if (c.verb == "key") {
        std::istringstream k(c.text);
        std::string one, extra;
        k >> one;
        if (k >> extra) bad(line_, "key takes one key name");
        c.text = one;
      }
      in.setstate(std::ios::eofbit);
    } else if (c.verb == "ad") {
      in >> c.text;
      if (c.text != "finished" && c.text != "skipped" && c.text != "failed")
        bad(line_, "ad takes finished, skipped or failed");
    } else if (c.verb == "ads") {
      in >> c.text;
      if (c.text != "ready" && c.text != "unready") bad(line_, "ads takes ready or unready");
    } else if (c.verb == "network") {
      in >> c.text;
      if (c.text != "on" && c.text != "off") bad(line_, "network takes on or off");
    } else {
      bad(line_, "unknown command \"" + c.verb + "\"");
    }
    std::string extra;
    if (in >> extra) bad(line_, "unexpected \"" + extra + "\"");
    return c;
  }
  return std::nullopt;
}

std::vector<Command> parseScript(std::istream& in) {
  ScriptReader reader(in);
  std::vector<Command> out;
  while (auto c = reader.next()) out.push_back(std::move(*c));
  return out;
}

}  // namespace sim
