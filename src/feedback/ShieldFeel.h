// How the shield feels in the hand: a chime and a "+1" for each gem, and for each knock a squash
// of its sprite, a knock sound and a short buzz. All of it is drawn or heard only: the shield's
// body, collider and place are never touched.
#pragma once
#include "platform/math/Vec.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Ui.h"

namespace game {

class ShieldFeel : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> plusOne;  // template placed over each gem taken, on `canvas`
  eng::Ref<eng::Canvas> canvas;
  float squashSeconds = 0.22f;
  float squashDepth = 0.35f;  // at the knock the sprite is this much flatter (and half as much wider)
  float knockSpeed = 1.0f;    // slower meetings are a nudge: no sound, no buzz, no squash
  float knockGap = 0.12f;     // seconds of real time before another knock is felt
  int knockBuzzMs = 15;

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const eng::Contact2D& contact) override;

  // 1 at a knock, falling to 0 over `squashSeconds`.
  float squash() const;
  // The sprite's size when nothing squashes it.
  eng::Vec2 restSize() const { return restSize_; }

 private:
  void gemTaken(const eng::GameObject& gem);
  void knock(float speed);

  eng::SpriteRenderer* sprite_ = nullptr;
  eng::Vec2 restSize_{1, 1};
  double squashStart_ = -1e9;
  double lastKnock_ = -1e9;
  eng::Ref<eng::GameObject> lastGem_;  // reads as none once that gem is gone
};

}  // namespace game
