// On the shield's hit the hinge lets go and the part floats free (gravity factor 0).
#include "obstacles/DisableCollision.h"

#include "obstacles/Tags.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"

namespace game {

void DisableCollision::OnCollisionEnter2D(const eng::Contact2D& c) {
  if (!touchedBy(c, kHandleTag)) return;
  if (auto* hinge = gameObject().getComponent<eng::HingeJoint2D>()) hinge->setEnabled(false);
  if (auto* body = gameObject().getComponent<eng::Rigidbody2D>()) body->setGravityScale(0);
}

}  // namespace game
