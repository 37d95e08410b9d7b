// Chases at 1.5 units a second; with no cookie to chase it keeps still.
#include "obstacles/followSc.h"

#include "obstacles/Tags.h"
#include "platform/Engine.h"

namespace game {

void followSc::Update() {
  if (!ismove || !player) return;
  transform().setPosition(
      eng::moveTowards(transform().position(), player->transform().position(), 1.5f * eng::time().deltaTime()));
}

void followSc::OnTriggerEnter2D(const eng::Contact2D& c) {
  if (!touchedBy(c, kHandleTag)) return;
  player = eng::scene().findWithTag(kCookieTag);
  ismove = true;
}

}  // namespace game
