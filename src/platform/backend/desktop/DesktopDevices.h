// The device services of the desktop game: reachability, URLs, clipboard, HTTP and screen capture.
#pragma once

namespace eng {

class Engine;

// Adds the desktop's reachability, URL opener, clipboard, HTTP client (its time-out from the
// "httpTimeoutSeconds" setting) and screen capture (into the persistent data folder the app set).
void installDesktopDevices(Engine& engine);

}  // namespace eng
