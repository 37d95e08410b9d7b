// The level stream: which section template comes next, placing it above the newest one, and the
// three-section window on its two sorting layers.
#include <algorithm>

#include "core/GameManager.h"
#include "core/LevelsManager.h"
#include "core/SceneHelpers.h"
#include "platform/Engine.h"
#include "platform/store/KeyValueStore.h"

namespace game {

int LevelsManager::FinalLvl = 0;

namespace {

void append(LevelsManager::Objects& out, const LevelsManager::Objects& pool) {
  out.insert(out.end(), pool.begin(), pool.end());
}

int bonusIndexFor(int level) {
  switch (level) {
    case 10:
      return 0;
    case 20:
      return 1;
    case 30:
      return 2;
    case 40:
      return 3;
    default:
      return -1;
  }
}

}  // namespace

void LevelsManager::Shuffle() {
  newarray.clear();
  for (const Objects* pool : {&veryEasy, &Easy, &Medium, &Hard, &complex}) append(newarray, *pool);

  // Two passes, each swapping a position with one drawn from the pass's whole range: the first 20
  // positions keep to the three easier pools, and the hard ones mix in from position 20 on.
  const int easier = static_cast<int>(veryEasy.size() + Easy.size() + Medium.size());
  for (int i = 0; i < easier; ++i) {
    int r = eng::random().range(0, easier - 1);
    tempGO = newarray[r];
    newarray[r] = newarray[i];
    newarray[i] = tempGO;
  }
  const int n = static_cast<int>(newarray.size());
  for (int i = 20; i < n; ++i) {
    int r = eng::random().range(20, n - 1);
    tempGO = newarray[r];
    newarray[r] = newarray[i];
    newarray[i] = tempGO;
  }
}

int LevelsManager::stageThreshold(int stage) const {
  const int nVE = static_cast<int>(veryEasy.size());
  const int nE = static_cast<int>(Easy.size());
  const int nM = static_cast<int>(Medium.size());
  const int nH = static_cast<int>(Hard.size());
  switch (stage) {
    case 1:
      return nVE * 70 / 100;
    case 2:
      return (nVE + nE) * 75 / 100;
    case 3:
      return (nVE + nE + nM) * 80 / 100;
    case 4:
      return (nVE + nE + nM + nH) * 80 / 100;
    default:
      return 0;
  }
}

void LevelsManager::updateLevel(bool IsFirstCheck) {
  const int a = IsFirstCheck ? eng::store().getInt("lvl") : game::parseInt(game::textOf(LevelText));
  const int t1 = stageThreshold(1), t2 = stageThreshold(2), t3 = stageThreshold(3), t4 = stageThreshold(4);

  // The stages run in order, so one check can pass several; the order stays unshuffled until the
  // cycle ends.
  if (a >= t1 && FinalLvl <= 0) {
    newarray.clear();
    append(newarray, veryEasy);
    append(newarray, Easy);
    FinalLvl = 1;
  }
  if (a >= t2 && FinalLvl <= 1) {
    newarray.clear();
    for (const Objects* pool : {&veryEasy, &Easy, &Medium}) append(newarray, *pool);
    FinalLvl = 2;
  }
  if (a >= t3 && FinalLvl <= 2) {
    newarray.clear();
    for (const Objects* pool : {&veryEasy, &Easy, &Medium, &Hard}) append(newarray, *pool);
    FinalLvl = 3;
  }
  if (a >= t4 && FinalLvl <= 3) {
    newarray.clear();
    for (const Objects* pool : {&veryEasy, &Easy, &Medium, &Hard, &complex}) append(newarray, *pool);
    FinalLvl = 4;
  }
}

void LevelsManager::SpawnLevel() {
  GameManager* hub = GameManager::gm.get();
  if (!hub || !hub->play) return;

  game::setText(LevelText, std::to_string(currentLevel + 1));
  currentLevel += 1;

  if (oldLevel) eng::scene().destroy(oldLevel.get());
  oldLevel = currentLevel == 2 ? eng::Ref<eng::GameObject>(eng::scene().find("Level_Start")) : curLevel;
  SetOrderLayer(oldLevel.get(), "OldLevel");
  curLevel = newLevel;

  if (lvSpn >= kCycleLength - 1) {
    Shuffle();
    lvSpn = 0;
  } else {
    lvSpn += 1;
  }

  const eng::Vec3 at{nextLevelPos.x, nextLevelPos.y, 0};
  const int bonus = bonusIndexFor(currentLevel);
  const eng::GameObject* prototype = nullptr;
  if (bonus >= 0) {
    if (static_cast<size_t>(bonus) < BonusLevels.size()) prototype = BonusLevels[bonus].get();
    // A bonus section takes no position of the spawn order.
    lvSpn -= 1;
  } else if (!newarray.empty()) {
    // A course shorter than a cycle wraps around instead of reading past its end.
    prototype = newarray[static_cast<size_t>(std::max(lvSpn, 0)) % newarray.size()].get();
  }
  placeSection(prototype, at);
  nextLevelPos = {nextLevelPos.x, nextLevelPos.y + levelSizeY};
}

eng::GameObject* LevelsManager::placeSection(const eng::GameObject* prototype, eng::Vec3 at) {
  newLevel = prototype ? &eng::scene().instantiate(*prototype, at, 0) : nullptr;
  if (!IcreamImg.empty()) {
    int r = eng::random().range(0, static_cast<int>(IcreamImg.size()) - 1);
    if (eng::GameObject* slot = newLevel ? newLevel->child(0) : nullptr)
      if (auto* renderer = slot->getComponent<eng::SpriteRenderer>()) renderer->sprite = IcreamImg[r];
  }
  SetOrderLayer(newLevel.get(), "NewLevel");
  return newLevel.get();
}

void LevelsManager::SetOrderLayer(eng::GameObject* parentObject, const std::string& sortingLayerName) {
  if (!parentObject || parentObject->pendingDestroy()) return;
  // Three levels below the section's root; the root itself and deeper objects keep their layers.
  auto relayer = [&](eng::GameObject& o) {
    if (auto* r = o.getComponent<eng::SpriteRenderer>()) r->sortingLayer = sortingLayerName;
  };
  for (size_t i = 0; i < parentObject->childCount(); ++i) {
    eng::GameObject* a = parentObject->child(i);
    relayer(*a);
    for (size_t j = 0; j < a->childCount(); ++j) {
      eng::GameObject* b = a->child(j);
      relayer(*b);
      for (size_t k = 0; k < b->childCount(); ++k) relayer(*b->child(k));
    }
  }
}

}  // namespace game
