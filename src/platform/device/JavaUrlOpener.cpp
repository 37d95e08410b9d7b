// View intents for URLs, and asking the package manager who would take the store page.
#include "platform/device/JavaUrlOpener.h"

#include "platform/device/StorePage.h"
#include "platform/log/Log.h"

namespace eng {

// Builds an ACTION_VIEW intent for a URL through the Java bridge and uses it in two ways:
// openWithDevice starts it from the current activity, while opensStoreLinks only asks the package
// manager who would take it. The JavaObject locals release their references on leaving scope, also
// when a later step throws. In both uses a JavaError ends as a logged warning and false.
JavaObject JavaUrlOpener::viewIntent(const std::string& url) const {
  JavaClass intents(java_, "android.content.Intent");
  std::string action = intents.getStaticString("ACTION_VIEW");
  JavaObject uri =
      JavaClass(java_, "android.net.Uri").callStaticObject("parse", "(Ljava/lang/String;)Landroid/net/Uri;", {url});
  return intents.newObject("(Ljava/lang/String;Landroid/net/Uri;)V", {action, uri});
}

bool JavaUrlOpener::openWithDevice(const std::string& url) {
  try {
    JavaObject intent = viewIntent(url);
    JavaObject activity(java_, java_.currentActivity());
    activity.callVoid("startActivity", "(Landroid/content/Intent;)V", {intent});
    return true;
  } catch (const JavaError& e) {
    log::warning("could not open " + url + ": " + e.what());
    return false;
  }
}

bool JavaUrlOpener::opensStoreLinks() const {
  try {
    JavaObject intent = viewIntent(kStorePageUri);
    JavaObject activity(java_, java_.currentActivity());
    JavaObject packages = activity.callObject("getPackageManager", "()Landroid/content/pm/PackageManager;");
    JavaObject handler = intent.callObject(
        "resolveActivity", "(Landroid/content/pm/PackageManager;)Landroid/content/ComponentName;", {packages});
    // resolveActivity gives null when no activity matches the intent, and a null reference
    // converts to false.
    return static_cast<bool>(handler);
  } catch (const JavaError& e) {
    log::warning(std::string("could not ask for a store app: ") + e.what());
    return false;
  }
}

}  // namespace eng
