// Switches the animation state machine off before the first frame and on at the shield's entry.
#include "obstacles/enableAnimation.h"

#include "obstacles/Tags.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"

namespace game {

void enableAnimation::Start() {
  if (auto* a = gameObject().getComponent<eng::Animator>()) a->setEnabled(false);
}

void enableAnimation::OnTriggerEnter2D(const eng::Contact2D& c) {
  if (!touchedBy(c, kHandleTag)) return;
  if (auto* a = gameObject().getComponent<eng::Animator>()) a->setEnabled(true);
}

}  // namespace game
