// Log lines go to standard error unless a sink is installed.
#include "platform/log/Log.h"

#include <cstdio>
#include <string>
#include <utility>

namespace eng::log {
namespace {
// Routes each log line through write, which hands it to the installed sink or, when none is set,
// prints it to standard error with its level in front.
Sink& currentSink() {
  static Sink sink;
  return sink;
}
const char* prefix(Level level) {
  switch (level) {
    case Level::Info:
      return "info";
    case Level::Warning:
      return "warning";
    case Level::Error:
      return "error";
  }
  return "log";
}
}  // namespace

void write(Level level, std::string_view message) {
  if (auto& sink = currentSink()) {
    sink(level, message);
    return;
  }
  // A string_view need not end in a null character, so the precision tells fprintf where to stop.
  std::fprintf(stderr, "[%s] %.*s\n", prefix(level), static_cast<int>(message.size()), message.data());
}

void info(std::string_view message) { write(Level::Info, message); }
void warning(std::string_view message) { write(Level::Warning, message); }
void error(std::string_view message) { write(Level::Error, message); }

// The old sink is moved out to the caller, who can install it again later.
Sink setSink(Sink sink) { return std::exchange(currentSink(), std::move(sink)); }

}  // namespace eng::log
