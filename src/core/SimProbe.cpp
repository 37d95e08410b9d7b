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
  // Found by name once and kept while it lives there: a search of the scene twice a frame otherwise.
  thread_local eng::Ref<eng::GameObject> kept;
  eng::GameObject* screen = kept.get();
  if (!screen || screen->scene() != &eng::scene() || !screen->activeInHierarchy() || screen->pendingDestroy() ||
      screen->name() != "CharSelect") {
    screen = eng::scene().find("CharSelect");
    kept = screen;
  }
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

const char* runState() {
  GameManager* hub = GameManager::gm.get();
  if (!hub) return "start";
  // A section played alone also ends by passing it or by a hunter's catch.
  if (const SectionRun* run = eng::engine().system<SectionRun>()) {
    if (run->outcome() == SectionRun::Outcome::Survived) return "survived";
    if (run->outcome() == SectionRun::Outcome::Caught) return "caught";
  }
  return stateOf(*hub);
}

std::string_view levelShown() {
  GameManager* hub = GameManager::gm.get();
  const LevelsManager* levels = hub ? hub->lm.get() : nullptr;
  if (!levels) return "0";
  return levels->lvlTxt ? std::string_view(levels->lvlTxt->text) : std::string_view();
}

SimState describeRun() {
  SimState s;
  s.state = runState();
  GameManager* hub = GameManager::gm.get();
  if (!hub) return s;
  if (const LevelsManager* levels = hub->lm.get()) {
    s.score = textOf(levels->score);
    s.level = textOf(levels->lvlTxt);
    s.gems = textOf(levels->GemTxt);
  }
  return s;
}

// The newest placed section whose origin is at or below the cookie holds it; the one placed before
// it is the one below.
CookieSections sectionsAroundCookie() {
  CookieSections out;
  GameManager* hub = GameManager::gm.get();
  const LevelsManager* levels = hub ? hub->lm.get() : nullptr;
  eng::GameObject* cookie = firstWithTag("Cookie");
  if (!levels || !cookie) return out;
  const float y = cookie->transform().position().y;
  const eng::GameObject* placed[] = {levels->newLevel.get(), levels->curLevel.get(), levels->oldLevel.get()};
  for (size_t i = 0; i < 3; ++i) {
    const eng::GameObject* o = placed[i];
    if (!o || o->pendingDestroy() || o->transform().position().y > y) continue;
    out.section = o->name();
    if (i + 1 < 3 && placed[i + 1] && !placed[i + 1]->pendingDestroy()) out.previous = placed[i + 1]->name();
    break;
  }
  return out;
}

}  // namespace game
