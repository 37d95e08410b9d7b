// The shield's gem and knock feedback.
#include "feedback/ShieldFeel.h"

#include <algorithm>
#include <cmath>

#include "feedback/GameSounds.h"
#include "feedback/SoundSwitch.h"
#include "platform/Engine.h"
#include "platform/render/Camera.h"

namespace game {

// Turns the shield's collisions into feedback: a gem leads to a chime and a label, anything else
// to a knock if it is hard enough. A knock only records its time, and Update() derives the
// sprite's size from that through squash(), starting from the size noted in Start().
void ShieldFeel::Start() {
  sprite_ = gameObject().getComponent<eng::SpriteRenderer>();
  if (sprite_) restSize_ = sprite_->size;
}

float ShieldFeel::squash() const {
  const double t = (eng::time().realtime() - squashStart_) / std::max(0.01f, squashSeconds);
  // Full at t = 0, zero at 1/3 and about -0.33 at 2/3, where the sprite is taller than at rest.
  if (t < 0 || t >= 1) return 0;
  // Flattened at once, then springing back with a small overshoot.
  return static_cast<float>(std::cos(t * 3.14159265 * 1.5) * (1 - t));
}

void ShieldFeel::Update() {
  if (!sprite_) return;
  const float s = squash();
  // With a depth of 0.35 and s = 1, height drops to 0.65 and width grows to 1.175 of the rest
  // size.
  sprite_->size = {restSize_.x * (1 + 0.5f * squashDepth * s), restSize_.y * (1 - squashDepth * s)};
}

void ShieldFeel::OnCollisionEnter2D(const eng::Contact2D& contact) {
  eng::GameObject* other = contact.other;
  if (!other) return;
  if (other->compareTag("Gem")) {
    // A gem is taken once, though its colliders may meet the shield more than once in a step.
    if (other != lastGem_.get()) gemTaken(*other);
    lastGem_ = other;
    return;
  }
  const eng::Vec2 v = contact.relativeVelocity;
  knock(std::sqrt(v.x * v.x + v.y * v.y));
}

void ShieldFeel::gemTaken(const eng::GameObject& gem) {
  if (GameSounds* sounds = GameSounds::inScene()) sounds->gemTaken();
  eng::Camera* cam = eng::Camera::main();
  if (!plusOne || !canvas || !cam) return;
  eng::GameObject& label = eng::scene().instantiate(*plusOne, &canvas->gameObject());
  label.transform().setLocalScale({1, 1, 1});
  label.transform().setPosition(cam->worldToScreenPoint(gem.transform().position()));
}

void ShieldFeel::knock(float speed) {
  const double now = eng::time().realtime();
  // An ignored knock leaves lastKnock_ alone, so steady contact cannot keep pushing the next felt
  // knock away.
  if (speed < knockSpeed || now - lastKnock_ < knockGap) return;
  lastKnock_ = now;
  squashStart_ = now;
  if (GameSounds* sounds = GameSounds::inScene()) sounds->play(sounds->hit.get(), 1);
  buzz({knockBuzzMs});
}

}  // namespace game
