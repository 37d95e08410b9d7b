// At most one ball a frame: the countdown restarts at 0.1 and drops any overshoot.
#include "obstacles/popupBallsSC.h"

#include "platform/Engine.h"
#include "platform/physics/Physics.h"

namespace game {

void popupBallsSC::Start() { spawntime = 0.1f; }

void popupBallsSC::Update() {
  spawntime -= eng::time().deltaTime();
  if (spawntime > 0) return;
  if (balls) {
    eng::GameObject& ball = eng::scene().instantiate(*balls, transform().position(), transform().rotation());
    if (auto* body = ball.getComponent<eng::Rigidbody2D>()) body->setVelocity({0, 10});
  }
  spawntime = 0.1f;
}

}  // namespace game
