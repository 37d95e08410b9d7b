// Opening URLs with SDL: the system's handler for the scheme (xdg-open on Linux, started without a
// shell, the URL one argument of its own).
#pragma once
#include "platform/device/UrlOpener.h"

namespace eng {

class SdlUrlOpener : public UrlOpener {
 protected:
  bool openWithDevice(const std::string& url) override;
};

}  // namespace eng
