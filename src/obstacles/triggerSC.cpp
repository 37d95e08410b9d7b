// Children 0, 1 and 2 get gravity factor -1; the own box collider goes off so it fires once.
#include "obstacles/triggerSC.h"

#include "obstacles/Tags.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"

namespace game {

void triggerSC::OnTriggerEnter2D(const eng::Contact2D& c) {
  if (!touchedBy(c, kHandleTag)) return;
  for (size_t i = 0; i < 3; ++i)
    if (auto* child = gameObject().child(i))
      if (auto* body = child->getComponent<eng::Rigidbody2D>()) body->setGravityScale(-1);
  if (auto* box = gameObject().getComponent<eng::BoxCollider2D>()) box->setEnabled(false);
}

}  // namespace game
