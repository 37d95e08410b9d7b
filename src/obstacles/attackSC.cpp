// Slides 0.1 units along its own x axis every physics step while armed.
#include "obstacles/attackSC.h"

#include "obstacles/Tags.h"
#include "platform/scene/GameObject.h"

namespace game {

void attackSC::FixedUpdate() {
  if (ismove) transform().translate(eng::Vec3(transform().right() * 0.1f));
}

void attackSC::OnTriggerEnter2D(const eng::Contact2D& c) {
  if (touchedBy(c, kCookieTag)) ismove = true;
}

}  // namespace game
