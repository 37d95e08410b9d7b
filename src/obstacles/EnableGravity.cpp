// Sets every child's gravity factor when the shield enters.
#include "obstacles/EnableGravity.h"

#include "obstacles/Tags.h"
#include "platform/physics/Physics.h"

namespace game {

void EnableGravity::OnTriggerEnter2D(const eng::Contact2D& c) {
  if (!touchedBy(c, kHandleTag)) return;
  const size_t n = gameObject().childCount();
  for (size_t i = 0; i < n; ++i)
    if (auto* body = gameObject().child(i)->getComponent<eng::Rigidbody2D>())
      body->setGravityScale(Grav > 0 ? Grav : 1);
}

}  // namespace game
