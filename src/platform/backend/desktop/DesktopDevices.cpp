// Installing the desktop's device services on an engine.
#include "platform/backend/desktop/DesktopDevices.h"

#include "platform/Engine.h"
#include "platform/backend/desktop/CurlHttpClient.h"
#include "platform/backend/desktop/InterfaceNetwork.h"
#include "platform/backend/sdl/SdlClipboard.h"
#include "platform/backend/sdl/SdlUrlOpener.h"
#include "platform/device/FrameScreenCapture.h"

namespace eng {

// Registers five device services as engine systems; the engine's content must be usable
// beforehand, because the HTTP time-out is read from its settings during this call, with the
// client's own default passed along for that lookup.
void installDesktopDevices(Engine& engine) {
  engine.addSystem<InterfaceNetwork>();
  engine.addSystem<SdlUrlOpener>();
  engine.addSystem<SdlClipboard>();
  engine.addSystem<CurlHttpClient>().setTimeoutSeconds(
      engine.content().settingNumber("httpTimeoutSeconds", static_cast<float>(HttpClient::kDefaultTimeoutSeconds)));
  engine.addSystem<FrameScreenCapture>(engine);
}

}  // namespace eng
