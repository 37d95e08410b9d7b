// Moves per 60 Hz frame along its own x axis; turns round at each "Obstacle" hit, stops at the shield's.
#include "obstacles/movingBallSc.h"

#include "obstacles/PerFrame.h"
#include "obstacles/Tags.h"
#include "platform/scene/GameObject.h"

namespace game {

void movingBallSc::Start() {
  left = 1;
  if (!(speed > 0)) speed = 0.05f;
}

void movingBallSc::Update() {
  const float step = speed * framesAt60();
  if (left == 1)
    transform().translate(eng::Vec3(transform().right() * step));
  else if (left == 2)
    transform().translate(eng::Vec3(transform().right() * -step));
}

void movingBallSc::OnCollisionEnter2D(const eng::Contact2D& c) {
  if (isalive && touchedBy(c, kObstacleTag)) left = left == 2 ? 1 : 2;
  if (touchedBy(c, kHandleTag)) {
    isalive = false;
    left = 4;
  }
}

}  // namespace game
