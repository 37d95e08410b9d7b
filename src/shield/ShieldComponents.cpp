// Field tables and operations of the shield's behaviours.
#include "core/GameComponents.h"
#include "platform/scene/Registry.h"
#include "shield/HandleMovement.h"
#include "shield/disableSc.h"

namespace game {

// Enters HandleMovement and disableSc in the engine's registry by name. References, flags and
// counters are listed as fields, so they can be given starting values from outside the classes.
void registerShieldComponents() {
  auto& r = eng::Registry::instance();
  using H = HandleMovement;
  // A starting value other than 0 in c10 to c40 suppresses the hint of that band, as FixedUpdate
  // shows it when the counter is 0.
  r.add<H>("HandleMovement")
      .field("tarGem", &H::tarGem)
      .field("targem2", &H::targem2)
      .field("destAnim", &H::destAnim)
      .field("rb", &H::rb)
      .field("mousePos", &H::mousePos)
      .field("offset", &H::offset)
      .field("clicked", &H::clicked)
      .field("baloon", &H::baloon)
      .field("isMove", &H::isMove)
      .field("canv", &H::canv)
      .field("Gemimg", &H::Gemimg)
      .field("spaceUp", &H::spaceUp)
      .field("c10", &H::c10)
      .field("c20", &H::c20)
      .field("c30", &H::c30)
      .field("c40", &H::c40)
      .op("resetCharacter", &H::resetCharacter)
      .op("playanim", &H::playanim);

  // gems may stay empty: on arrival the icon then uses the run's own gem counter.
  r.add<disableSc>("disableSc")
      .field("gems", &disableSc::gems)
      .field("ismove", &disableSc::ismove)
      .field("destGem", &disableSc::destGem);
}

}  // namespace game
