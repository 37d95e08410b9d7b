// Vibrating the device: a pattern of buzzes and pauses, on devices that can.
#pragma once
#include <vector>

#include "platform/Engine.h"

namespace eng {

// A host adds one where the device can vibrate; where none was added, nothing vibrates and
// nothing says so.
class Vibrator : public System {
 public:
  // Milliseconds of buzz, pause, buzz, ...; a new pattern takes the place of one still running.
  virtual void vibrate(const std::vector<int>& pattern) = 0;
};

// Vibrates the current engine's device; nothing without a vibrator.
void vibrate(const std::vector<int>& pattern);

// A vibrator that only notes the patterns it was given (tests, the headless runner).
class RecordingVibrator : public Vibrator {
 public:
  void vibrate(const std::vector<int>& pattern) override { patterns_.push_back(pattern); }
  const std::vector<std::vector<int>>& patterns() const { return patterns_; }

 private:
  std::vector<std::vector<int>> patterns_;
};

}  // namespace eng
