// One section played alone, from the run's start to the cookie reaching the section's top or
// losing in it.
#include "core/SectionRun.h"

#include <algorithm>
#include <cstdio>

#include "core/GameManager.h"
#include "core/LevelsManager.h"
#include "core/SceneHelpers.h"
#include "core/SimProbe.h"
#include "obstacles/enemy.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"

namespace game {

namespace {

// How long the desktop window holds the end before it plays the section again.
constexpr double kReplayHoldSeconds = 1.5;

bool holds(const LevelsManager::Objects& pool, const eng::GameObject& prototype) {
  return std::any_of(pool.begin(), pool.end(), [&](const auto& s) { return s.get() == &prototype; });
}

int typicalLevel(const LevelsManager& levels, const eng::GameObject& prototype) {
  for (size_t i = 0; i < levels.BonusLevels.size(); ++i)
    if (levels.BonusLevels[i].get() == &prototype) return 10 * static_cast<int>(i + 1);
  const LevelsManager::Objects* later[] = {&levels.Easy, &levels.Medium, &levels.Hard, &levels.complex};
  for (int stage = 1; stage <= 4; ++stage)
    if (holds(*later[stage - 1], prototype)) return std::max(1, levels.stageThreshold(stage));
  return 1;
}

// Height of the section's lowest end marker above its origin.
// Where the cookie's centre is, above the section's origin, when it first touches the section's end
// marker: the moment the stream places the next section.
float endMarkerTouch(eng::GameObject& prototype, const eng::GameObject& cookie) {
  const float base = prototype.transform().position().y;
  std::optional<float> lowest;
  prototype.visit([&](eng::GameObject& o) {
    if (!o.compareTag("LevelEnd")) return;
    float y = o.transform().position().y - base;
    for (const eng::Collider2D* c : o.getComponents<eng::Collider2D>())
      if (const auto* box = dynamic_cast<const eng::BoxCollider2D*>(c))
        y = o.transform().position().y - base + c->offset().y - box->size().y * 0.5f * o.transform().lossyScale().y;
    lowest = lowest ? std::min(*lowest, y) : y;
  });
  float cookieRadius = 0;
  if (const auto* ring = cookie.getComponent<eng::CircleCollider2D>())
    cookieRadius = ring->radius() * cookie.transform().lossyScale().y;
  return lowest.value_or(0) - cookieRadius;
}

bool cookieCaught() {
  for (const enemy* hunter : eng::scene().findObjectsOfType<enemy>())
    if (hunter->caughtCookie()) return true;
  return false;
}

const char* outcomeText(SectionRun::Outcome o) {
  switch (o) {
    case SectionRun::Outcome::Survived:
      return "survived";
    case SectionRun::Outcome::Caught:
      return "caught";
    case SectionRun::Outcome::Hit:
      return "hit";
    default:
      return "";
  }
}

}  // namespace

SectionRun::SectionRun(SectionFile section, std::optional<int> level)
    : section_(std::move(section)), chosenLevel_(level) {}

void SectionRun::beginFrame() {
  if (!begun_) begin();
}

void SectionRun::begin() {
  begun_ = true;
  // The scene's Start calls come before its first frame as always; the run starts right after.
  eng::scene().runStarts();
  GameManager* hub = GameManager::gm.get();
  LevelsManager* levels = hub ? hub->lm.get() : nullptr;
  eng::GameObject* cookie = firstWithTag("Cookie");
  if (!levels || !cookie) {
    eng::log::error("section " + section_.id() + ": this scene has no run to play it in");
    return;
  }
  eng::GameObject& prototype = eng::engine().content().prototype(section_.templateName);
  level_ = chosenLevel_ ? *chosenLevel_ : typicalLevel(*levels, prototype);

  levels->playWithoutIntro();
  levels->currentLevel = level_;
  setText(levels->LevelText, std::to_string(level_));

  // The lead-in of a section the stream places: the cookie as far below the origin as when it
  // touches the end marker of the section before.
  origin_ = cookie->transform().position().y + levels->levelSizeY - endMarkerTouch(prototype, *cookie);
  top_ = origin_ + levels->levelSizeY;
  placed_ = levels->placeSection(&prototype, {levels->nextLevelPos.x, origin_, 0});
  // The section alone: no end marker, below it or in it, places another section.
  for (auto& root : eng::scene().roots())
    root->visit([](eng::GameObject& o) {
      if (o.compareTag("LevelEnd")) o.setTag("Untagged");
    });
}

void SectionRun::lateUpdate(float) {
  if (!begun_) return;
  if (finished()) {
    if (replay_ && holdLeft_ > 0) {
      holdLeft_ -= eng::time().unscaledDeltaTime();
      if (holdLeft_ <= 0) eng::engine().loadScene(0);
    }
    return;
  }
  eng::GameObject* cookie = firstWithTag("Cookie");
  if (!placed_ || !cookie) return;
  const float y = cookie->transform().position().y;
  if (enteredAt_ < 0 && y >= origin_) enteredAt_ = eng::time().realtime();

  const std::string_view state = runState();
  if (state == "revive" || state == "burst")
    finish(Outcome::Hit);
  else if (cookieCaught())
    finish(Outcome::Caught);
  else if (y >= top_)
    finish(Outcome::Survived);
}

void SectionRun::finish(Outcome outcome) {
  outcome_ = outcome;
  endedAt_ = eng::time().realtime();
  char line[200];
  std::snprintf(line, sizeof line, "section %s at level %d: %s after %.2f s in it, %d gems taken",
                section_.id().c_str(), level_, outcomeText(outcome), secondsInSection(), gems_);
  eng::log::info(line);
  if (!replay_) return;
  // Hold still: the burst never gets to the records, and the revive panel is not offered.
  eng::time().setTimeScale(0);
  if (GameManager* hub = GameManager::gm.get(); hub && hub->lm) show(hub->lm->StartAgain, false);
  holdLeft_ = kReplayHoldSeconds;
}

void SectionRun::sceneUnloading() {
  begun_ = false;
  placed_ = nullptr;
  enteredAt_ = endedAt_ = -1;
  gems_ = 0;
  outcome_ = Outcome::None;
  holdLeft_ = 0;
}

void SectionRun::gemTaken(const eng::GameObject& gem) {
  if (finished() || !placed_) return;
  for (const eng::GameObject* o = &gem; o; o = o->parent())
    if (o == placed_.get()) {
      ++gems_;
      return;
    }
}

double SectionRun::secondsInSection() const {
  if (enteredAt_ < 0) return 0;
  return (endedAt_ >= 0 ? endedAt_ : eng::time().realtime()) - enteredAt_;
}

void noteGemTaken(const eng::GameObject& gem) {
  if (!eng::Engine::exists()) return;
  if (SectionRun* run = eng::engine().system<SectionRun>()) run->gemTaken(gem);
}

}  // namespace game
