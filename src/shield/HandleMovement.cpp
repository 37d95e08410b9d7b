// Shield movement and gem pickup.
#include "shield/HandleMovement.h"

#include <algorithm>

#include "core/CameraMovement.h"
#include "core/GameManager.h"
#include "core/LevelsManager.h"
#include "core/SceneHelpers.h"
#include "core/SectionRun.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/store/KeyValueStore.h"
#include "shield/disableSc.h"

namespace game {

// Moves the shield once per physics step and turns touched gems into icons that fly to the
// counter. While the pointer is held, FixedUpdate follows it sideways and keeps the height inside
// the band that bandFor gives for the level; when released, the shield rises with the camera
// during a run. A gem collision launches a disableSc icon, and that icon calls playanim when it
// arrives. Hints and the arrival pulse are ended by timed sequences.
HandleMovement::Band HandleMovement::bandFor(int level) {
  if (level <= 3) return {kRestHeight, kRestHeight, nullptr};
  if (level <= 8) return {2, 3, &HandleMovement::c10};
  if (level <= 11) return {1, 3, &HandleMovement::c20};
  if (level <= 16) return {1, 4, &HandleMovement::c30};
  return {-1, 7, &HandleMovement::c40};
}

void HandleMovement::Start() {
  rb = gameObject().getComponent<eng::Rigidbody2D>();
  // A stored value of 2 switches the sound off; anything else leaves it on.
  if (auto* sound = gameObject().getComponent<eng::AudioSource>()) sound->setEnabled(eng::store().getInt("music") != 2);
}

float HandleMovement::cameraSpeed() const {
  eng::GameObject* cam = eng::scene().find("Main Camera");
  CameraMovement* climb = cam ? cam->getComponent<CameraMovement>() : nullptr;
  // Without a camera or its climbing component the speed is 0, so a released shield stays put.
  return climb ? climb->cameraSpeed : 0;
}

void HandleMovement::FixedUpdate() {
  // The camera climbs only during a run; on the start screen a released shield keeps its place too.
  GameManager* hub = GameManager::gm.get();
  const float climb = hub && hub->play ? cameraSpeed() : 0;
  // The object's own position, not the body's: after a step they agree, and when game code has
  // put the shield somewhere (the revive's reset) the body has not heard of it until the next step.
  const eng::Vec2 here = transform().position().xy();
  auto moveTo = [&](eng::Vec2 p) {
    if (rb)
      rb->movePosition(p);
    else
      transform().setPosition({p.x, p.y, transform().position().z});
  };

  if (!eng::input().pointerHeld()) {
    // The climb is added once per fixed step, so it is a distance per step and is not multiplied
    // by the step time.
    moveTo(here + eng::Vec2{0, climb});
    clicked = false;
    return;
  }
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  eng::Vec2 pointer = eng::input().pointerPosition();
  mousePos = cam->screenToWorldPoint({pointer.x, pointer.y, 0}).xy();
  if (!clicked) {
    // Taken on the first held step and kept until release, so the shield does not jump to the
    // finger sideways. The height ignores it and follows the pointer itself.
    offset = (here - mousePos) + eng::Vec2{0, climb};
    clicked = true;
  }

  const int level = hub && hub->lm ? hub->lm->currentLevel : 0;
  // With no cookie set, the base is chosen so that base plus rest height gives the present height
  // again.
  const float b = baloon ? baloon->transform().position().y : here.y - kRestHeight;
  const Band band = bandFor(level);
  float y = b + kRestHeight;
  if (band.counter) {
    // At level 5 the band is 2 to 3: with the cookie at height 10, a pointer at 15 puts the shield
    // at 13 and one at 11 puts it at 12.
    y = std::clamp(mousePos.y, b + band.low, b + band.high);
    // True on the first held step counted for this band, so the hint appears once per band and
    // UpdateSpace hides it later.
    if ((this->*band.counter)++ == 0) {
      game::show(spaceUp, true);
      StartSequence(UpdateSpace());
    }
  }

  float left = hub ? hub->cameraEdges.w : -1e9f;
  float right = hub ? hub->cameraEdges.y : 1e9f;
  // The inner max keeps the upper bound from falling below the lower, which std::clamp requires.
  // Edges at -3 and 3 allow -2.68 to 2.68.
  float x = std::clamp(mousePos.x + offset.x, left + kEdgeMargin, std::max(left + kEdgeMargin, right - kEdgeMargin));
  moveTo({x, y});
}

void HandleMovement::OnCollisionEnter2D(const eng::Contact2D& contact) {
  eng::GameObject* gem = contact.other;
  // A gem already marked for destruction is passed over, so a second contact cannot collect it
  // twice.
  if (!gem || !gem->compareTag("Gem") || gem->pendingDestroy()) return;
  if (tarGem) tarGem->setEnabled(true);
  eng::Camera* cam = eng::Camera::main();
  // The icon lives on the canvas, so the gem's world position is converted to screen coordinates.
  eng::Vec3 p = cam ? cam->worldToScreenPoint(gem->transform().position()) : eng::Vec3{};
  if (targem2) {
    eng::GameObject* parent = canv ? &canv->gameObject() : nullptr;
    eng::GameObject& icon = eng::scene().instantiate(*targem2, parent);
    icon.transform().setLocalScale({1, 1, 1});
    icon.transform().setPosition(p);
    Gemimg = &icon;
    if (auto* flight = icon.getComponent<disableSc>()) flight->ismove = true;
  }
  game::noteGemTaken(*gem);
  eng::scene().destroy(gem);
}

void HandleMovement::playanim() {
  if (destAnim) destAnim->setBool("anim", true);
  StartSequence(setanim());
}

eng::Sequence HandleMovement::setanim() {
  co_await eng::WaitSeconds{kArrivalSeconds};
  if (destAnim) destAnim->setBool("anim", false);
}

eng::Sequence HandleMovement::UpdateSpace() {
  co_await eng::WaitSeconds{kHintSeconds};
  game::show(spaceUp, false);
}

void HandleMovement::resetCharacter() {
  const float b = baloon ? baloon->transform().position().y : 0;
  // Back to the middle and to rest height; without a cookie the base is 0.
  transform().setLocalPosition({0, b + kRestHeight, 0});
  if (eng::GameObject* o = game::firstWithTag("handle"))
    if (auto* sound = o->getComponent<eng::AudioSource>()) sound->play();
}

}  // namespace game
