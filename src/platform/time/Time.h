// The engine's clocks: scaled time, real time, the fixed physics step and the time scale.
#pragma once

namespace eng {

class Time {
 public:
  // Scaled seconds of the current frame; the fixed step inside a physics step.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  // Scaled seconds since launch (the fixed-step clock inside a physics step).
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double fixedTime() const { return fixedTime_; }
  double realtime() const { return realtime_; }
  float timeScale() const { return timeScale_; }
  long frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  void setFixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }
  void setMaxStepsPerFrame(int n) { maxStepsPerFrame_ = n; }
  int maxStepsPerFrame() const { return maxStepsPerFrame_; }

 private:
  friend class Engine;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  double time_ = 0;
  double fixedTime_ = 0;
  double realtime_ = 0;
  double accumulator_ = 0;
  float timeScale_ = 1;
  long frameCount_ = 0;
  int maxStepsPerFrame_ = 8;
  bool inFixedStep_ = false;
};

}  // namespace eng
