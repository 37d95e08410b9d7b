// The shield's hit makes the body dynamic: gravity and pushes move it from then on.
#include "obstacles/ditachSc.h"

#include "obstacles/Tags.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"

namespace game {

void ditachSc::OnCollisionEnter2D(const eng::Contact2D& c) {
  if (!touchedBy(c, kHandleTag)) return;
  if (auto* body = gameObject().getComponent<eng::Rigidbody2D>()) body->setBodyType(eng::BodyType::Dynamic);
}

}  // namespace game
