// One 1.5-degree step a frame: 181 steps forwards (mode 2) or 91 backwards (mode 4), then still.
#include "obstacles/rotateClock.h"

#include "obstacles/Tags.h"

namespace game {

void rotateClock::Update() {
  if (!isrot) return;
  if (rot == 2 && rotVar <= 180) {
    ++rotVar;
    transform().rotate(1.5f);
  } else if (rot == 4 && rotVar <= 90) {
    ++rotVar;
    transform().rotate(-1.5f);
  }
}

void rotateClock::OnTriggerEnter2D(const eng::Contact2D& c) {
  if (touchedBy(c, kHandleTag)) isrot = true;
}

}  // namespace game
