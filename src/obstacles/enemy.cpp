// Homes in on its target; touching the cookie reloads scene 0 after 0.4 s, with no revive and no records.
#include "obstacles/enemy.h"

#include "obstacles/Tags.h"
#include "platform/Engine.h"

namespace game {

void enemy::Start() {
  if (auto* camera = eng::scene().find("Main Camera")) target = camera->child(0);
}

void enemy::Update() {
  if (!target) return;
  transform().setPosition(
      eng::moveTowards(transform().position(), target->transform().position(), speed * eng::time().deltaTime()));
}

void enemy::OnTriggerEnter2D(const eng::Contact2D& c) {
  if (touchedBy(c, kCookieTag)) catchCookie();
}

void enemy::OnCollisionEnter2D(const eng::Contact2D& c) {
  if (touchedBy(c, kCookieTag)) catchCookie();
}

void enemy::catchCookie() {
  caught_ = true;
  StartSequence(gameover());
}

eng::Sequence enemy::gameover() {
  co_await eng::WaitSeconds{0.4f};
  // Same as the home control: straight back to the start screen. The first reload asked for wins;
  // it destroys this object and any other pending gameover with it.
  eng::engine().loadScene(0);
}

}  // namespace game
