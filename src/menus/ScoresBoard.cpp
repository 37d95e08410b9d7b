// The scores screen reads the records the game keeps; it never writes one.
#include "menus/ScoresBoard.h"

#include <algorithm>
#include <vector>

#include "core/SceneHelpers.h"
#include "platform/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "services/GemRecord.h"
#include "services/StoredArrays.h"

namespace game {
namespace {

// Turns record names into current values: four are stored integers, the balance is decoded from an
// array, and shields and cookies are counted from float arrays. Both behaviours fill their labels
// through storedRecord in Start, so the screen shows the values of that moment.
constexpr float kLocked = 7.7f;

// An entry counts as owned unless it equals kLocked exactly: states {7.7, 0, 7.7} give 1, and an
// empty array gives 0.
int owned(const std::string& key) {
  std::vector<float> states = StoredArrays::LoadFloats(key);
  return static_cast<int>(std::count_if(states.begin(), states.end(), [](float s) { return s != kLocked; }));
}

}  // namespace

int storedRecord(std::string_view name) {
  if (name == "BestScore" || name == "score" || name == "lvl" || name == "gem") return eng::store().getInt(name);
  if (name == "balance") return gem_record::decodeBalance(StoredArrays::LoadInts(gem_record::kKey));
  if (name == "shields") return owned("cvbnm");
  if (name == "cookies") return owned("fghjk");
  return 0;
}

void ScoresBoard::Start() {
  setText(bestScore, std::to_string(storedRecord("BestScore")));
  setText(lastScore, std::to_string(storedRecord("score")));
  setText(lastLevel, std::to_string(storedRecord("lvl")));
  setText(gemBalance, std::to_string(storedRecord("balance")));
}

bool ScoreGoal::met() const { return storedRecord(record) >= target; }

void ScoreGoal::Start() {
  const bool done = met();
  show(tick, done);
  setText(progress, done ? "Done!" : std::to_string(storedRecord(record)) + " / " + std::to_string(target));
  if (done) return;
  // An open goal reads quieter than a met one.
  gameObject().visit([&](eng::GameObject& o) {
    // The progress text is left out, so it keeps its own alpha while the other texts take
    // openAlpha.
    if (auto* t = o.getComponent<eng::Text>(); t && t != progress.get()) t->color.a = openAlpha;
  });
}

}  // namespace game
