// The burst felt: the drawn picture shakes for a moment and the device buzzes. The camera itself
// stays where it is (only what is drawn moves).
#pragma once
#include <vector>

#include "core/Cookie.h"
#include "platform/scene/Behaviour.h"

namespace game {

class BurstShake : public eng::Behaviour {
 public:
  float seconds = 0.5f;     // real time: the burst's slow motion does not slow the shake
  float amplitude = 0.22f;  // world units at the start, dying away
  std::vector<int> buzz{70, 40, 110};

  void Update() override;
  bool shaking() const { return started_ >= 0 && !done_; }

 private:
  eng::Ref<Cookie> cookie_;  // found once
  double started_ = -1;
  bool done_ = false;
};

}  // namespace game
