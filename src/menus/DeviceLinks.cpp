// The device calls of the menus and the collection, over a replaceable stand-in.
#include "menus/DeviceLinks.h"

#include "platform/log/Log.h"

namespace game::device {

Stand& stand() {
  static Stand s;
  return s;
}

bool isReachable() { return stand().reachable ? stand().reachable() : true; }

void openUrl(const std::string& url) {
  if (stand().open) {
    stand().open(url);
  } else {
    eng::log::info("open " + url);
  }
}

void openStorePage() { openUrl(kStorePageUri); }

}  // namespace game::device
