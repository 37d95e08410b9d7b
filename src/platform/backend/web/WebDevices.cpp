// The browser's device services.
#include "platform/backend/web/WebDevices.h"

#include "platform/Engine.h"
#include "platform/backend/web/FetchHttpClient.h"
#include "platform/backend/web/WebClipboard.h"
#include "platform/backend/web/WebNetwork.h"
#include "platform/backend/web/WebScreenCapture.h"
#include "platform/backend/web/WebShareSheet.h"
#include "platform/backend/web/WebUrlOpener.h"
#include "platform/backend/web/WebVibrator.h"

namespace eng::web {

// Registers the browser's implementation of each device service on the engine; the two that need
// more than default construction are the HTTP client and the screen capture.
void installWebDevices(Engine& engine) {
  engine.addSystem<WebNetwork>();
  engine.addSystem<WebUrlOpener>();
  engine.addSystem<WebClipboard>();
  // The time-out is set before the client can be given a request, since FetchHttpClient reads it
  // as each one starts.
  engine.addSystem<FetchHttpClient>().setTimeoutSeconds(
      engine.content().settingNumber("httpTimeoutSeconds", static_cast<float>(HttpClient::kDefaultTimeoutSeconds)));
  engine.addSystem<WebScreenCapture>(engine);
  engine.addSystem<WebShareSheet>();
  engine.addSystem<WebVibrator>();
}

}  // namespace eng::web
