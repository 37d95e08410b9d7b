// Installing the browser's device services on an engine.
#pragma once

namespace eng {
class Engine;
}

namespace eng::web {

// Adds reachability (navigator.onLine), the URL opener (new tabs), the clipboard, HTTP through the
// browser (its time-out from the "httpTimeoutSeconds" setting), screen capture (at most 2048 pixels
// on its longest side) into the persistent data folder the app set (memory only in the browser) and
// the share sheet, and vibration (navigator.vibrate where the browser has it).
void installWebDevices(Engine& engine);

}  // namespace eng::web
