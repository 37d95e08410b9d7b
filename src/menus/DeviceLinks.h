// The device calls the menus and the collection make: network reachability, opening a URL and the
// store page. One place, so the device services can take them over without touching the callers.
#pragma once
#include <functional>
#include <string>

namespace game::device {

bool isReachable();
void openUrl(const std::string& url);
void openStorePage();

// The store app's page of the game.
inline constexpr const char* kStorePageUri = "market://details?id=com.vantelo.brivolt";

// What stands in for the device until its services are installed: tests and the headless runner
// set these. Unset, the network reads as reachable and URLs go to the log only.
struct Stand {
  std::function<bool()> reachable;
  std::function<void(const std::string&)> open;
};
Stand& stand();

}  // namespace game::device
