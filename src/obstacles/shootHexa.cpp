// Four shots 0.7 s apart, then a turn of 30 degrees (the first time) or 60, then firing again.
#include "obstacles/shootHexa.h"

#include "obstacles/Tags.h"
#include "platform/Engine.h"

namespace game {

void shootHexa::Start() {
  spawnit = 0.7f;
  startspawn = true;
}

void shootHexa::Update() {
  if (!startspawn) return;
  spawnit -= eng::time().deltaTime();
  if (spawnit <= 0) {
    if (prefab && spawnpoint)
      eng::scene().instantiate(*prefab, spawnpoint->transform().position(), spawnpoint->transform().rotation());
    spawnit = 0.7f;
    ++count;
  }
  if (count == 4) {
    StartSequence(rotate());
    startspawn = false;
    count = 0;
  }
}

eng::Sequence shootHexa::rotate() {
  co_await eng::WaitSeconds{0.1f};
  const int steps = rotCount == 0 ? 3 : 6;
  for (int i = 0; i < steps; ++i) {
    if (i > 0) co_await eng::WaitSeconds{0.1f};
    transform().rotate(10);
  }
  startspawn = true;
  ++rotCount;
}

void shootHexa::OnTriggerEnter2D(const eng::Contact2D& c) {
  if (!touchedBy(c, kHandleTag)) return;
  startspawn = false;
  gameObject().setActive(false);
}

void shootHexa::OnCollisionEnter2D(const eng::Contact2D& c) {
  // A turn under way switches firing back on when it ends.
  if (touchedBy(c, kHandleTag)) startspawn = false;
}

}  // namespace game
