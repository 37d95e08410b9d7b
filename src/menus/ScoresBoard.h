// The scores screen's own records: the best score, the last run's score and level and the gem
// balance as the stored keys hold them, and goals that tick once the records meet them.
#pragma once
#include <string>
#include <string_view>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Ui.h"

namespace game {

// What a record is worth now, read from the store without writing anything: "BestScore", "score",
// "lvl" and "gem" as stored, "balance" (the gem record), "shields" and "cookies" (items owned in the
// collection). 0 for a record never written, or a name it does not know.
int storedRecord(std::string_view name);

class ScoresBoard : public eng::Behaviour {
 public:
  eng::Ref<eng::Text> bestScore;
  eng::Ref<eng::Text> lastScore;
  eng::Ref<eng::Text> lastLevel;
  eng::Ref<eng::Text> gemBalance;

  void Start() override;
};

// One goal of the scores screen: met when the record reaches the target.
class ScoreGoal : public eng::Behaviour {
 public:
  std::string record;  // a name storedRecord knows
  int target = 1;
  eng::Ref<eng::GameObject> tick;  // shown once the goal is met
  eng::Ref<eng::Text> progress;    // "value / target" while it is not, "Done!" once it is
  float openAlpha = 0.55f;         // the row's text while the goal is still open

  void Start() override;
  bool met() const;
};

}  // namespace game
