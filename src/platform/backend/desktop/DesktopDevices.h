// The device services of the desktop game: reachability, URLs, clipboard and HTTP.
#pragma once

namespace eng {

class Engine;

// Adds the desktop's reachability, URL opener, clipboard and HTTP client (its time-out from the
// "httpTimeoutSeconds" setting). Screen capture comes with the drawing systems.
void installDesktopDevices(Engine& engine);

}  // namespace eng
