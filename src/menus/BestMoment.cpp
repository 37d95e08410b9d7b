// The "Best!" badge on the last run's summary, from the records the run left behind.
#include "menus/BestMoment.h"

#include <string>

#include "core/SceneHelpers.h"
#include "platform/Engine.h"
#include "platform/store/KeyValueStore.h"

namespace game {

void BestMoment::Start() {
  eng::KeyValueStore& stored = eng::store();
  const int score = stored.getInt("score");
  const bool best = score > 0 && score == stored.getInt("BestScore");
  if (best) setText(gems, "+" + std::to_string(stored.getInt("gem")));
  show(badge, best);
}

}  // namespace game
