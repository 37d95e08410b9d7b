// Field tables and operations of the menus' behaviours.
#include "core/GameComponents.h"
#include "menus/BestMoment.h"
#include "menus/Countdown.h"
#include "menus/MenuManager.h"
#include "menus/Rating.h"
#include "menus/ScoresBoard.h"
#include "menus/loadingSc.h"
#include "platform/scene/Registry.h"

namespace game {

// Gives the menu behaviours' fields and operations the text names the engine's registry knows them
// by. A field entry points at a data member and an op entry at a method, so each behaviour's own
// code decides what happens when one is used.
void registerMenuComponents() {
  using M = MenuManager;
  // hideRate and hidePanel both close the rate panel, but hidePanel also sets the stored count
  // behind showQuit back to 1. The delayed halves, destQuit and destRate, have no entry because
  // hideQuit and hideRate start them.
  eng::Registry::instance()
      .add<M>("MenuManager")
      .field("quitpanel", &M::quitpanel)
      .field("home", &M::home)
      .field("charSelect", &M::charSelect)
      .field("ratepanel", &M::ratepanel)
      .field("anim", &M::anim)
      .field("anim2", &M::anim2)
      .field("ContImg", &M::ContImg)
      .field("btn_pause", &M::btn_pause)
      .field("btn_play", &M::btn_play)
      .op("PlayGame", &M::PlayGame)
      .op("PauseGame", &M::PauseGame)
      .op("showHome", &M::showHome)
      .op("showCart", &M::showCart)
      .op("showQuit", &M::showQuit)
      .op("hideQuit", &M::hideQuit)
      .op("showRate", &M::showRate)
      .op("hideRate", &M::hideRate)
      .op("hidePanel", &M::hidePanel)
      .op("rateus", &M::rateus)
      .op("OpenurlLink", &M::OpenurlLink)
      .op("shoimg", &M::shoimg)
      .op("Hideimg", &M::Hideimg);
  eng::Registry::instance().add<Rating>("Rating").field("stars", &Rating::stars).op("RateStar", &Rating::RateStar);
  eng::Registry::instance().add<loadingSc>("loadingSc").field("count", &loadingSc::count);
  // Lines show in list order for secondsPerLine each, so three lines at 1 second hide the object
  // after 3 seconds; an empty list hides it at once.
  eng::Registry::instance()
      .add<Countdown>("Countdown")
      .field("lines", &Countdown::lines)
      .field("secondsPerLine", &Countdown::secondsPerLine);
  // `gems` is a text label, not a number: it is written only when the run ties or sets the best
  // score.
  eng::Registry::instance()
      .add<BestMoment>("BestMoment")
      .field("badge", &BestMoment::badge)
      .field("gems", &BestMoment::gems);
  eng::Registry::instance()
      .add<ScoresBoard>("ScoresBoard")
      .field("bestScore", &ScoresBoard::bestScore)
      .field("lastScore", &ScoresBoard::lastScore)
      .field("lastLevel", &ScoresBoard::lastLevel)
      .field("gemBalance", &ScoresBoard::gemBalance);
  eng::Registry::instance()
      .add<ScoreGoal>("ScoreGoal")
      .field("record", &ScoreGoal::record)
      .field("target", &ScoreGoal::target)
      .field("tick", &ScoreGoal::tick)
      .field("progress", &ScoreGoal::progress)
      .field("openAlpha", &ScoreGoal::openAlpha);
}

}  // namespace game
