// One 1.5-degree step a 60 Hz frame: 181 steps forwards (mode 2) or 91 backwards (mode 4), then still.
#include "obstacles/rotateClock.h"

#include "obstacles/PerFrame.h"
#include "obstacles/Tags.h"

namespace game {

void rotateClock::Update() {
  if (!isrot) return;
  const int last = rot == 2 ? 180 : rot == 4 ? 90 : -1;
  if (rotVar > last) return;
  // Steps are whole: a 120 Hz display makes one every other frame.
  framesDue_ += framesAt60();
  for (; framesDue_ >= 1 && rotVar <= last; framesDue_ -= 1) {
    ++rotVar;
    transform().rotate(rot == 2 ? 1.5f : -1.5f);
  }
}

void rotateClock::OnTriggerEnter2D(const eng::Contact2D& c) {
  if (touchedBy(c, kHandleTag)) isrot = true;
}

}  // namespace game
