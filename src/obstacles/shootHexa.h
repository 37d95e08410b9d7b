// shootHexa: a turret firing bursts of four shots, turning between bursts, until the shield touches it.
#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace game {

class shootHexa : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> prefab;      // the shot template
  eng::Ref<eng::GameObject> spawnpoint;  // where shots appear and which way they face
  float spawnit = 0;                     // countdown to the next shot, seconds
  int count = 0;                         // shots of the current burst
  int rotCount = 0;                      // turns completed
  bool startspawn = false;

  eng::Sequence rotate();

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(const eng::Contact2D& c) override;
  void OnCollisionEnter2D(const eng::Contact2D& c) override;
};

}  // namespace game
