// EnableSc: three parts stay hidden until the shield enters.
#pragma once
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace game {

class EnableSc : public eng::Behaviour {
 public:
  std::vector<eng::Ref<eng::GameObject>> enableit;  // its first three entries are used

  void Start() override;
  void OnTriggerEnter2D(const eng::Contact2D& c) override;

 private:
  void showFirstThree(bool shown);
};

}  // namespace game
