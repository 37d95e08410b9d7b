// Animation off at creation; once the shield has entered, on again every frame.
#include "obstacles/throwBall.h"

#include "obstacles/Tags.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"

namespace game {

void throwBall::Awake() {
  if (auto* a = gameObject().getComponent<eng::Animator>()) a->setEnabled(false);
}

void throwBall::Update() {
  if (!trig) return;
  if (auto* a = gameObject().getComponent<eng::Animator>()) a->setEnabled(true);
}

void throwBall::OnTriggerEnter2D(const eng::Contact2D& c) {
  if (touchedBy(c, kHandleTag)) trig = true;
}

}  // namespace game
