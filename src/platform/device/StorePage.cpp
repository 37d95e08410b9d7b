// Picking the store address the device can open.
#include "platform/device/StorePage.h"

#include "platform/Engine.h"
#include "platform/device/UrlOpener.h"

namespace eng {

std::string storeListingUrl() {
  const std::string fallback = "https://play.google.com/store/apps/details?id=com.vantelo.brivolt";
  // The setting needs a running engine's content; without one the built-in address serves.
  return Engine::exists() ? Engine::current().content().setting("storeListingUrl", fallback) : fallback;
}

bool openStorePage() {
  UrlOpener* opener = urlOpener();
  if (!opener) return false;
  // Either address still passes the check in open(), so a malformed setting makes this return
  // false.
  return opener->open(opener->opensStoreLinks() ? std::string(kStorePageUri) : storeListingUrl());
}

}  // namespace eng
