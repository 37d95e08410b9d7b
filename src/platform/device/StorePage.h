// The game's store page: the store app's link on devices with a store app, the web listing elsewhere.
#pragma once
#include <string>

namespace eng {

inline constexpr const char* kStorePageUri = "market://details?id=com.vantelo.brivolt";

// The "storeListingUrl" setting: the listing's web address, which also ends the share invitation.
std::string storeListingUrl();

// Opens kStorePageUri where a store app takes it, storeListingUrl() elsewhere; false when there is
// no URL opener or it refused.
bool openStorePage();

}  // namespace eng
