// The browser's vibration interface, where the browser has one.
#pragma once
#include "platform/device/Vibration.h"

namespace eng::web {

class WebVibrator final : public Vibrator {
 public:
  // Hands the pattern to navigator.vibrate; a browser without it (or one that refuses) does nothing.
  void vibrate(const std::vector<int>& pattern) override;
};

}  // namespace eng::web
