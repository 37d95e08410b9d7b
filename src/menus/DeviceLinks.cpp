// The menus' device calls, handed to the device services; a refused URL is only logged.
#include "menus/DeviceLinks.h"

#include "platform/device/Network.h"
#include "platform/device/StorePage.h"
#include "platform/device/UrlOpener.h"
#include "platform/log/Log.h"

namespace game::device {

bool isReachable() { return eng::networkReachable(); }

void openUrl(const std::string& url) {
  if (!eng::openUrl(url)) eng::log::info("could not open " + url);
}

void openStorePage() {
  if (!eng::openStorePage()) eng::log::info("could not open the store page");
}

}  // namespace game::device
