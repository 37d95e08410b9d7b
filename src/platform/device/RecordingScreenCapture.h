// A screen capture that notes each request instead of drawing (tests).
#pragma once
#include <functional>
#include <vector>

#include "platform/device/ScreenCapture.h"

namespace eng {

class RecordingScreenCapture : public ScreenCapture {
 public:
  struct Shot {
    std::filesystem::path path;
    float scale;
  };
  using ScreenCapture::ScreenCapture;

  bool capture(const std::filesystem::path& path, float scale) override {
    shots_.push_back({path, scale});
    if (onCapture) onCapture(path, scale);
    return true;
  }
  const std::vector<Shot>& shots() const { return shots_; }
  // Runs at the moment of each capture (tests look at the scene as it is drawn).
  std::function<void(const std::filesystem::path&, float)> onCapture;

 private:
  std::vector<Shot> shots_;
};

}  // namespace eng
