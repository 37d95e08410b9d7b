// Counts shield hits: the first starts 40 frames of shrinking towards half size, the second adds weight.
#include "obstacles/tapboxSc.h"

#include "obstacles/Tags.h"
#include "platform/Engine.h"
#include "platform/physics/Physics.h"

namespace game {

void tapboxSc::Start() { taps = 0; }

void tapboxSc::OnCollisionEnter2D(const eng::Contact2D& c) {
  if (!touchedBy(c, kHandleTag)) return;
  const int before = taps++;
  if (before == 0) {
    size = transform().localScale() * 0.5f;
    scalingFramesLeft = 40;
  }
  if (taps == 2)
    if (auto* body = gameObject().getComponent<eng::Rigidbody2D>()) {
      body->setAngularDrag(0.5f);
      body->setMass(5);
      body->setLinearDrag(0.5f);
    }
}

void tapboxSc::Update() {
  if (scalingFramesLeft < 1) return;
  // Blends by the frame time for a fixed number of frames, so it ends short of half size.
  transform().setLocalScale(eng::lerp(transform().localScale(), size, eng::time().deltaTime()));
  --scalingFramesLeft;
}

}  // namespace game
