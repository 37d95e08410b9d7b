// The shield the player drags: follows the finger within a height band above the cookie, rises
// with the camera when released, and collects gems.
#pragma once
#include "platform/anim/Animator.h"
#include "platform/math/Vec.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Ui.h"

namespace game {

class HandleMovement : public eng::Behaviour {
 public:
  static constexpr float kEdgeMargin = 0.32f;
  static constexpr float kRestHeight = 2;  // above the cookie
  static constexpr float kHintSeconds = 3;
  static constexpr float kArrivalSeconds = 0.5f;

  eng::Ref<eng::Image> tarGem;
  eng::Ref<eng::GameObject> targem2;
  eng::Ref<eng::Animator> destAnim;
  eng::Ref<eng::Rigidbody2D> rb;
  eng::Vec2 mousePos{};
  eng::Vec2 offset{};
  bool clicked = false;
  eng::Ref<eng::GameObject> baloon;
  bool isMove = false;
  eng::Ref<eng::Canvas> canv;
  eng::Ref<eng::GameObject> Gemimg;
  eng::Ref<eng::GameObject> spaceUp;
  int c10 = 0, c20 = 0, c30 = 0, c40 = 0;

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const eng::Contact2D& contact) override;

  void resetCharacter();
  void playanim();
  eng::Sequence UpdateSpace();
  eng::Sequence setanim();

  // The height band above the cookie at `level`, as offsets from its height; the counter of
  // pressed steps that belongs to it (none below level 4).
  struct Band {
    float low, high;
    int HandleMovement::*counter;
  };
  static Band bandFor(int level);

 private:
  float cameraSpeed() const;
};

}  // namespace game
