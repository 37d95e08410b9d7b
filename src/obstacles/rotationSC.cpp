// Spins per 60 Hz frame (not per second); the shield's hit stops it for good.
#include "obstacles/rotationSC.h"

#include "obstacles/PerFrame.h"
#include "obstacles/Tags.h"
#include "platform/Engine.h"

namespace game {

void rotationSC::Start() { rot = speed > 0 ? speed : eng::random().range(0.3f, 0.7f); }

void rotationSC::Update() { transform().rotate(rot * framesAt60()); }

void rotationSC::OnCollisionEnter2D(const eng::Contact2D& c) {
  if (touchedBy(c, kHandleTag)) rot = 0;
}

}  // namespace game
