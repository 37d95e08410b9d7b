// The gem icon's flight to the counter and its arrival.
#include "shield/disableSc.h"

#include "core/GameManager.h"
#include "core/LevelsManager.h"
#include "core/SceneHelpers.h"
#include "platform/Engine.h"
#include "shield/HandleMovement.h"

namespace game {

void disableSc::FixedUpdate() {
  if (!ismove) return;
  destGem = game::firstWithTag("2dgem");
  // With no counter in the scene the icon simply stays where it is.
  if (!destGem) return;
  eng::Vec3 from = transform().position();
  eng::Vec3 to = destGem->transform().position();
  transform().setPosition(eng::lerp(from, to, kBlendPerSecond * eng::time().deltaTime()));
}

void disableSc::OnTriggerEnter2D(const eng::Contact2D& contact) {
  if (!contact.other || !contact.other->compareTag("2dgem") || gameObject().pendingDestroy()) return;
  HandleMovement* handle = nullptr;
  if (eng::GameObject* o = game::firstWithTag("handle")) handle = o->getComponent<HandleMovement>();
  if (handle) handle->playanim();
  // A template cannot link into the scene: an icon placed without its label counts on the run's
  // gem counter.
  if (!gems)
    if (GameManager* hub = GameManager::gm.get(); hub && hub->lm) gems = hub->lm->GemTxt;
  game::setText(gems, std::to_string(game::parseInt(game::textOf(gems)) + 1));
  if (handle) {
    handle->isMove = false;
    if (handle->tarGem) handle->tarGem->setEnabled(false);
  }
  eng::scene().destroy(&gameObject());
}

}  // namespace game
