// The summary's "Best!" moment: when the last run's score is the best score (a new best or a tie),
// the summary shows its badge with the gems the run brought home.
#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Ui.h"

namespace game {

class BestMoment : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> badge;  // shown for a best run, hidden otherwise
  eng::Ref<eng::Text> gems;         // on the badge: "+" and the run's gems

  // Reads the stored records when the summary first shows; a score of 0 is no best worth a moment.
  void Start() override;
};

}  // namespace game
