// The cookie the player protects: shows the score, reports section ends and obstacle hits, and
// bursts at the end of a run.
#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Ui.h"

namespace game {

class Cookie : public eng::Behaviour {
 public:
  // Heights up to this one score 0.
  static constexpr int kScoreBase = 17;
  static constexpr float kBurstTimeScale = 0.3f;
  static constexpr float kBurstSeconds = 0.3f;

  eng::Ref<eng::Text> ScoreText;
  eng::Ref<eng::GameObject> upperbox;

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(const eng::Contact2D& contact) override;

  void FGameover();
  eng::Sequence gameOvr();
  bool burst() const { return burst_; }

  // The score for a cookie at world height `y`.
  static int scoreAt(float y);

 private:
  bool burst_ = false;
};

}  // namespace game
