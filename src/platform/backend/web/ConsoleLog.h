// Sends the engine's log lines to the browser console, each level to its own console method.
#pragma once

namespace eng::web {
void routeLogToConsole();
}
