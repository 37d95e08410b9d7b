// Reads the run's state off the live scene, the way a player would see it.
#include "core/SimProbe.h"

#include "core/Cookie.h"
#include "core/GameManager.h"
#include "core/LevelsManager.h"
#include "core/SceneHelpers.h"
#include "core/SectionRun.h"
#include "menus/MenuManager.h"
#include "platform/Engine.h"

namespace game {

namespace {

bool collectionOpen() {
  eng::GameObject* screen = eng::scene().find("CharSelect");
  if (!screen) return false;
  auto* canvas = screen->getComponent<eng::Canvas>();
  return !canvas || canvas->enabled();
}

const char* stateOf(const GameManager& hub) {
  if (collectionOpen()) return "collection";
  const LevelsManager* levels = hub.lm.get();
  if (levels && levels->reviveVideoShowing()) return "video";
  if (eng::GameObject* o = firstWithTag("Cookie"))
    if (auto* cookie = o->getComponent<Cookie>(); cookie && cookie->burst()) return "burst";
  if (levels && shown(levels->StartAgain)) return "revive";
  if (!hub.play) return "start";
  if (hub.Mm && shown(hub.Mm->btn_play) && eng::time().timeScale() == 0) return "paused";
  if (levels && shown(levels->Intro)) return "intro";
  return "running";
}

}  // namespace

SimState describeRun() {
  SimState s;
  GameManager* hub = GameManager::gm.get();
  if (!hub) {
    s.state = "start";
    return s;
  }
  s.state = stateOf(*hub);
  // A section played alone also ends by passing it or by a hunter's catch.
  if (const SectionRun* run = eng::engine().system<SectionRun>()) {
    if (run->outcome() == SectionRun::Outcome::Survived) s.state = "survived";
    if (run->outcome() == SectionRun::Outcome::Caught) s.state = "caught";
  }
  if (const LevelsManager* levels = hub->lm.get()) {
    s.score = textOf(levels->score);
    s.level = textOf(levels->lvlTxt);
    s.gems = textOf(levels->GemTxt);
  }
  return s;
}

}  // namespace game
