// Console log sink: info → console.log, warning → console.warn, error → console.error.
#include "platform/backend/web/ConsoleLog.h"

#include <emscripten.h>

#include <string>

#include "platform/log/Log.h"

namespace {
// clang-format off
EM_JS(void, brivolt_console_line, (int level, const char* text, int length), {
  var line = UTF8ToString(text, length);
  if (level == 2) console.error(line);
  else if (level == 1) console.warn(line);
  else console.log(line);
});
// clang-format on
}  // namespace

namespace eng::web {

// Installs a log sink that prefixes each message with its level and passes the line on to the
// page's console.
void routeLogToConsole() {
  log::setSink([](log::Level level, std::string_view message) {
    const char* prefix = level == log::Level::Error     ? "[error] "
                         : level == log::Level::Warning ? "[warning] "
                                                        : "[info] ";
    std::string line = prefix + std::string(message);
    // The script tests this number, 2 for console.error and 1 for console.warn, so the values of
    // log::Level must stay in step with it.
    brivolt_console_line(static_cast<int>(level), line.c_str(), static_cast<int>(line.size()));
  });
}

}  // namespace eng::web
