// Progress records: the gem balance, the end of a run turned into stored records, and the last-run
// summary the start screen shows once.
#include "core/LevelsManager.h"
#include "core/SceneHelpers.h"
#include "platform/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "services/GemRecord.h"

namespace game {

using eng::store;

// Turns a finished run's label texts into stored records and later shows them once on the start
// screen. FinalGameOver marks the run with isScore 2 and loads scene 0, where Start sees the 2 and
// calls ShowLastRun, which sets it to 1.
int LevelsManager::getgem() { return gem_record::load(store()); }

// Replaces the balance, so callers pass the new total: with 40 stored and 7 taken in the run,
// FinalGameOver passes 47.
void LevelsManager::setGem(int gems) {
  gem_record::save(store(), gems, [](int lo, int hi) { return eng::random().range(lo, hi); });
}

void LevelsManager::FinalGameOver() {
  store().setInt("isScore", 2);
  const int s = game::parseInt(game::textOf(score));
  const int g = game::parseInt(game::textOf(GemTxt));
  const int w = getgem();
  store().setInt("gem", g);
  setGem(w + g);
  store().setInt("lvl", game::parseInt(game::textOf(lvlTxt)));
  store().setInt("score", s);
  if (s > store().getInt("BestScore")) store().setInt("BestScore", s);
  eng::engine().loadScene(0);
}

void LevelsManager::ShowLastRun() {
  game::show(title, false);
  game::show(txt_score, true);
  game::setText(txt_sc, std::to_string(store().getInt("score")));
  game::setText(txt_bestSc, std::to_string(store().getInt("BestScore")));
  store().setInt("isScore", 1);
  // Start has just hidden the whole list, so these three come back for the summary.
  for (size_t i : {2, 3, 4}) game::showAt(gameobjs, i, true);
  game::setText(score, std::to_string(store().getInt("score")));
  game::setText(GemTxt, std::to_string(store().getInt("gem")));
  game::setText(lvlTxt, std::to_string(store().getInt("lvl")));
}

}  // namespace game
