// Opening URLs on an Android device through the Java bridge: a view intent started from the
// current activity, so "market://" links reach the store app where one is installed.
#pragma once
#include "platform/device/JavaBridge.h"
#include "platform/device/UrlOpener.h"

namespace eng {

class JavaUrlOpener : public UrlOpener {
 public:
  explicit JavaUrlOpener(JavaBridge& java) : java_(java) {}
  // Whether some app answers the game's store page. From API level 30 on, the manifest must list
  // the "market" scheme under <queries> for the answer to be seen.
  bool opensStoreLinks() const override;

 protected:
  bool openWithDevice(const std::string& url) override;

 private:
  JavaObject viewIntent(const std::string& url) const;
  JavaBridge& java_;
};

}  // namespace eng
