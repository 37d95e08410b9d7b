// Every tap bursts the fragments again and, when the scene has an explosion push, pushes from here.
#include "obstacles/ExplodeOnClick.h"

#include "platform/Engine.h"

namespace game {

void ExplodeOnClick::Start() { fragmenter_ = gameObject().getComponent<eng::Fragmenter>(); }

void ExplodeOnClick::OnTap() {
  if (fragmenter_) fragmenter_->explode();
  if (auto* push = eng::scene().findObjectOfType<eng::ExplosionPush>()) push->doExplosion(transform().position());
}

}  // namespace game
