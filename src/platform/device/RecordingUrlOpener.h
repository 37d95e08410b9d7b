// A URL opener that only notes what it was asked to open (tests, the headless runner).
#pragma once
#include <string>
#include <vector>

#include "platform/device/UrlOpener.h"

namespace eng {

class RecordingUrlOpener : public UrlOpener {
 public:
  explicit RecordingUrlOpener(bool storeApp = false) : storeApp_(storeApp) {}
  bool opensStoreLinks() const override { return storeApp_; }
  void setStoreApp(bool on) { storeApp_ = on; }
  const std::vector<std::string>& opened() const { return opened_; }

 protected:
  bool openWithDevice(const std::string& url) override {
    opened_.push_back(url);
    return true;
  }

 private:
  bool storeApp_;
  std::vector<std::string> opened_;
};

}  // namespace eng
