// Any hit stops the part falling; a vertical part then drops off (shield hit) or halts its attacker.
#include "obstacles/DeactTrigger.h"

#include "obstacles/Tags.h"
#include "obstacles/attackSC.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"

namespace game {

void DeactTrigger::OnCollisionEnter2D(const eng::Contact2D& c) {
  auto* body = gameObject().getComponent<eng::Rigidbody2D>();
  auto setGravity = [body](float g) {
    if (body) body->setGravityScale(g);
  };
  setGravity(0);
  if (!isverticle) return;
  if (isfall) {
    if (!touchedBy(c, kHandleTag)) return;
    gameObject().setParent(nullptr, true);
    setGravity(0.1f);
    return;
  }
  if (auto* parent = gameObject().parent())
    if (auto* attacker = parent->getComponent<attackSC>()) attacker->ismove = false;
  setGravity(0.1f);
}

}  // namespace game
