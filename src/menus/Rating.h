// A row of star images coloured to show how many stars the player picked.
#pragma once
#include <vector>

#include "platform/math/Vec.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace game {

class Rating : public eng::Behaviour {
 public:
  std::vector<eng::Ref<eng::GameObject>> stars;  // first star first, each with an image

  static constexpr eng::Color kUnpicked{1, 1, 1, 1};
  static constexpr eng::Color kPicked{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

  // Shows `star` stars as picked (each star control passes its place, counted from 1).
  void RateStar(int star);
};

}  // namespace game
