// Fading an interface object with everything below it: the alphas of its texts and images.
#pragma once
#include <vector>

#include "platform/math/Vec.h"
#include "platform/scene/GameObject.h"

namespace game {

class Fade {
 public:
  // Notes the texts and images at and below `root`, and their alphas as they are now.
  void collect(eng::GameObject& root);
  bool empty() const { return parts_.empty(); }
  // Each alpha at `share` (0 to 1) of what it was when collected.
  void set(float share);

 private:
  struct Part {
    eng::Color* color;
    float alpha;
  };
  std::vector<Part> parts_;
};

}  // namespace game
