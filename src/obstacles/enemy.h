// enemy: the hunter that flies towards a point climbing with the camera and ends the game on the cookie.
#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace game {

class enemy : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> target;  // the camera's first child, found before the first frame
  float speed = 0;                   // units per second

  eng::Sequence gameover();

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(const eng::Contact2D& c) override;
  void OnCollisionEnter2D(const eng::Contact2D& c) override;

  // It has touched the cookie: the run ends when its pause is over.
  bool caughtCookie() const { return caught_; }

 private:
  void catchCookie();
  bool caught_ = false;
};

}  // namespace game
