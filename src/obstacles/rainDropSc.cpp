// Drops at a random world x in [-1.3, 1.3] at the spawn object's height, of random small size.
#include "obstacles/rainDropSc.h"

#include <cmath>

#include "obstacles/PerFrame.h"
#include "obstacles/Tags.h"
#include "platform/Engine.h"

namespace game {

void rainDropSc::Start() { count = RainIntensity; }

void rainDropSc::Update() {
  if (!startRain) return;
  if (RainIntensity > 0) {
    count -= eng::time().deltaTime();
    if (count > 0) return;
  } else {
    // No interval: a drop every 60 Hz frame, at most one a frame, none while time stands still.
    framesDue_ += framesAt60();
    if (framesDue_ < 1) return;
    framesDue_ = std::fmod(framesDue_, 1.0f);
  }
  if (raindrop && spawnobj) {
    float x = eng::random().range(-1.3f, 1.3f);
    eng::Vec3 at{x, spawnobj->transform().position().y, 0};
    eng::GameObject& drop = eng::scene().instantiate(*raindrop, at, spawnobj->transform().rotation());
    float s = eng::random().range(0.02f, 0.05f);
    drop.transform().setLocalScale({s, s, 1});
  }
  count = RainIntensity;
}

void rainDropSc::OnTriggerEnter2D(const eng::Contact2D& c) {
  if (!touchedBy(c, kHandleTag)) return;
  if (startRain) {
    startRain = false;
    gameObject().setActive(false);
  } else {
    startRain = true;
  }
}

}  // namespace game
