// Animation state machines: states holding keyframed clips, moved between by boolean flags.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"

namespace eng {

class Animator : public Component {
 public:
  void setBool(const std::string& flag, bool value);
  bool getBool(const std::string& flag) const;
  // Name of the state now playing.
  const std::string& currentState() const;
};

}  // namespace eng
