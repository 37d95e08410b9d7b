// ExplodeOnClick: a tapped object bursts into fragments and pushes loose bodies nearby away.
#pragma once
#include "platform/fx/Fragments.h"
#include "platform/scene/Behaviour.h"

namespace game {

class ExplodeOnClick : public eng::Behaviour {
 public:
  void Start() override;
  void OnTap() override;

 private:
  eng::Ref<eng::Fragmenter> fragmenter_;
};

}  // namespace game
