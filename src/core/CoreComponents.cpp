// Field tables and operations of the game core's behaviours.
#include "core/CameraMovement.h"
#include "core/Cookie.h"
#include "core/GameComponents.h"
#include "core/GameManager.h"
#include "core/LevelBackdrop.h"
#include "core/LevelsManager.h"
#include "menus/MenuManager.h"
#include "platform/scene/Registry.h"

namespace game {

// Ties the string names of the core behaviours, their fields and their operations to the C++
// members behind them, one chained table per class. registerGameComponents calls this once, behind
// its static flag. The compiler checks the member pointers but not the strings, so renaming a
// string here also means changing whatever refers to it by name.
void registerCoreComponents() {
  auto& r = eng::Registry::instance();

  // Awake overwrites lm, Mm and GameplayUI, and cameraEdges too when there is a main camera, so
  // values given to them earlier do not last. play is left as it was.
  r.add<GameManager>("GameManager")
      .field("cameraEdges", &GameManager::cameraEdges)
      .field("play", &GameManager::play)
      .field("lm", &GameManager::lm)
      .field("Mm", &GameManager::Mm)
      .field("GameplayUI", &GameManager::GameplayUI);

  r.add<CameraMovement>("CameraMovement").field("cameraSpeed", &CameraMovement::cameraSpeed);

  // panels_ and lastSection_ are running state and stay out of the table. blockSize and panelsKept
  // may hold zero or less, as the code using them raises them to at least 1.
  r.add<LevelBackdrop>("LevelBackdrop")
      .field("looks", &LevelBackdrop::looks)
      .field("bonusLook", &LevelBackdrop::bonusLook)
      .field("blockSize", &LevelBackdrop::blockSize)
      .field("panelsKept", &LevelBackdrop::panelsKept);

  // FGameover can be invoked repeatedly: burst_ makes every call after the first return at once.
  r.add<Cookie>("Cookie")
      .field("ScoreText", &Cookie::ScoreText)
      .field("upperbox", &Cookie::upperbox)
      .op("FGameover", &Cookie::FGameover);

  using L = LevelsManager;
  // FinalLvl is static, shared by all instances, and is not listed. newarray is listed, yet
  // Shuffle and updateLevel rebuild it from the pools. SpawnLevel does nothing unless the hub's
  // play flag is set.
  r.add<L>("LevelsManager")
      .field("currentLevel", &L::currentLevel)
      .field("levelSizeY", &L::levelSizeY)
      .field("nextLevelPos", &L::nextLevelPos)
      .field("LevelText", &L::LevelText)
      .field("veryEasy", &L::veryEasy)
      .field("Easy", &L::Easy)
      .field("Medium", &L::Medium)
      .field("Hard", &L::Hard)
      .field("complex", &L::complex)
      .field("newarray", &L::newarray)
      .field("BonusLevels", &L::BonusLevels)
      .field("IcreamImg", &L::IcreamImg)
      .field("newLevel", &L::newLevel)
      .field("curLevel", &L::curLevel)
      .field("oldLevel", &L::oldLevel)
      .field("tempGO", &L::tempGO)
      .field("lvSpn", &L::lvSpn)
      .field("gameobjs", &L::gameobjs)
      .field("starting", &L::starting)
      .field("but_mus", &L::but_mus)
      .field("title", &L::title)
      .field("txt_score", &L::txt_score)
      .field("pauseButton", &L::pauseButton)
      .field("GemTxt", &L::GemTxt)
      .field("lvlTxt", &L::lvlTxt)
      .field("txt_sc", &L::txt_sc)
      .field("txt_bestSc", &L::txt_bestSc)
      .field("score", &L::score)
      .field("CookiObjs", &L::CookiObjs)
      .field("Intro", &L::Intro)
      .field("countdown", &L::countdown)
      .field("StartAgain", &L::StartAgain)
      .field("FinalGem", &L::FinalGem)
      .field("chances", &L::chances)
      .field("isrewarded", &L::isrewarded)
      .field("videoAdID", &L::videoAdID)
      .field("testMode", &L::testMode)
      .op("SpawnLevel", &L::SpawnLevel)
      .op("Shuffle", &L::Shuffle)
      .op("playgame", &L::playgame)
      .op("toggleMusic", &L::toggleMusic)
      .op("CheckMusic", &L::CheckMusic)
      .op("home", &L::home)
      .op("quit", &L::quit)
      .op("showLeaderBoard", &L::showLeaderBoard)
      .op("FinalGameOver", &L::FinalGameOver)
      .op("gameOvr", &L::gameOvr)
      .op("Revive", &L::Revive)
      .op("ShowVideoAd", &L::ShowVideoAd)
      .op("explodeCookie", &L::explodeCookie)
      .op("LoadRewardedVideo", &L::LoadRewardedVideo);
}

}  // namespace game
