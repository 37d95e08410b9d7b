// Shaking the drawn view when the cookie bursts.
#include "feedback/BurstShake.h"

#include <algorithm>
#include <cmath>

#include "core/Cookie.h"
#include "core/SceneHelpers.h"
#include "feedback/SoundSwitch.h"
#include "platform/Engine.h"
#include "platform/render/Camera.h"

namespace game {

void BurstShake::Update() {
  auto* cam = gameObject().getComponent<eng::Camera>();
  if (!cam || done_) return;
  const double now = eng::time().realtime();
  if (started_ < 0) {
    if (!cookie_)
      if (eng::GameObject* o = firstWithTag("Cookie")) cookie_ = o->getComponent<Cookie>();
    if (!cookie_ || !cookie_->burst()) return;
    started_ = now;
    game::buzz(buzz);
  }
  const double t = (now - started_) / std::max(0.05f, seconds);
  if (t >= 1) {
    cam->drawOffset = {};
    done_ = true;
    return;
  }
  // Two unrelated wobbles, so the picture shakes rather than swings, dying away quadratically.
  const double k = amplitude * (1 - t) * (1 - t);
  const double s = (now - started_) * 2 * 3.14159265;
  cam->drawOffset = {static_cast<float>(k * std::sin(s * 23)), static_cast<float>(k * std::cos(s * 17))};
}

}  // namespace game
