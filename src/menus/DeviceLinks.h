// The device calls the menus and the collection make: network reachability, opening a URL and the
// store page, in one place over the device services.
#pragma once
#include <string>

namespace game::device {

// False without a reachability service.
bool isReachable();
void openUrl(const std::string& url);
// The store app's page of the game where a store app takes it, the web listing elsewhere.
void openStorePage();

}  // namespace game::device
