// Opening URLs in the browser: web addresses in a new tab, with no way back to the game's page.
#pragma once
#include "platform/device/UrlOpener.h"

namespace eng::web {

class WebUrlOpener final : public UrlOpener {
 protected:
  // http, https and mailto URLs only: the page has no image viewer or store app to hand others to.
  bool openWithDevice(const std::string& url) override;
};

}  // namespace eng::web
