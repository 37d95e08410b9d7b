// The run lifecycle: the start screen's set-up, starting a run (with the intro on the first four),
// the sound switch and the start screen's navigation.
#include "core/CameraMovement.h"
#include "core/GameManager.h"
#include "core/LevelsManager.h"
#include "core/SceneHelpers.h"
#include "menus/MenuManager.h"
#include "platform/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "services/StoredArrays.h"

namespace game {

namespace {

using eng::store;

// Prepares the start screen when the scene starts and turns it into a running game. Start shows
// either the last run or the title, depending on the stored isScore, and then sets up the videos.
// playgame counts the early runs and picks the intro or the countdown; both ways meet in startRun,
// which swaps the interface, picks the cookie look and sets the hub's play flag. The stored music
// value is 1 for sound on and 2 for off.
constexpr int kIntroRuns = 4;
constexpr float kIntroSeconds = 5.5f;
constexpr float kChosen = 1.1f;

CameraMovement* mainCameraMovement() {
  eng::GameObject* cam = eng::scene().find("Main Camera");
  return cam ? cam->getComponent<CameraMovement>() : nullptr;
}

}  // namespace

// toggleMusic writes only 1 or 2, so a 0 means nothing has been chosen yet and becomes 1, sound
// on.
void LevelsManager::Awake() {
  if (store().getInt("music") == 0) {
    game::showChild(but_mus, 0, false);
    store().setInt("music", 1);
  }
}

void LevelsManager::Start() {
  lvSpn = -1;
  // Static, so the stage reached in the last run would otherwise carry over a scene reload.
  FinalLvl = 0;
  // Must be set before setUpVideos, which ends by loading the video with this id.
  videoAdID = kRevivePlacement;
  CheckMusic();
  // The revive offer sets the time scale to 0, and a new start must not inherit that.
  eng::time().setTimeScale(1);
  if (GameManager* hub = GameManager::gm.get()) hub->play = false;
  game::showAll(gameobjs, false);

  if (store().getInt("isScore") == 2) {
    ShowLastRun();
  } else {
    game::show(txt_score, false);
    game::show(title, true);
    for (size_t i : {2, 3, 4}) game::showAt(gameobjs, i, false);
  }

  if (GameManager* hub = GameManager::gm.get(); hub && hub->GameplayUI)
    if (eng::GameObject* label = hub->GameplayUI->findChild("LevelPlaceholder/Level"))
      LevelText = label->getComponent<eng::Text>();
  nextLevelPos = {nextLevelPos.x, nextLevelPos.y + levelSizeY};

  game::showAt(starting, 4, false);
  game::showAt(starting, 5, false);
  game::showAt(starting, 6, true);
  game::show(pauseButton, false);
  setUpVideos();
}

void LevelsManager::CheckMusic() { game::showChild(but_mus, 0, store().getInt("music") != 1); }

void LevelsManager::toggleMusic() {
  if (store().getInt("music") == 1) {
    game::showChild(but_mus, 0, true);
    store().setInt("music", 2);
  } else {
    game::showChild(but_mus, 0, false);
    store().setInt("music", 1);
  }
}

void LevelsManager::playgame() {
  const int runs = store().getInt("gamesplay");
  // Stored counts 0 to 3 get the intro; the fourth such run stores 4 and the count stays there.
  if (runs <= kIntroRuns - 1) {
    store().setInt("gamesplay", runs + 1);
    game::show(Intro, true);
    // The camera holds still until DisableIntro restores its speed after 5.5 seconds.
    if (CameraMovement* climb = mainCameraMovement()) climb->cameraSpeed = 0;
    StartSequence(DisableIntro());
    startRun();
  } else {
    playWithoutIntro();
  }
}

void LevelsManager::playWithoutIntro() {
  game::show(Intro, false);
  game::show(countdown, true);
  startRun();
}

void LevelsManager::startRun() {
  game::show(pauseButton, true);
  updateLevel(true);
  eng::time().setTimeScale(1);
  game::setText(GemTxt, "0");
  game::setText(lvlTxt, "0");
  game::show(txt_score, false);
  game::show(title, false);
  game::showAll(starting, false);
  if (GameManager* hub = GameManager::gm.get()) hub->play = true;
  game::showAll(gameobjs, true);
  game::setText(txt_sc, "");

  // Exactly the chosen cookie look; look 0 when the stored looks choose none of these (nothing
  // stored yet, or a record shorter than the list).
  const std::vector<float> looks = StoredArrays::LoadFloats("fghjk");
  bool anyChosen = false;
  for (size_t i = 0; i < CookiObjs.size(); ++i) {
    // An exact match between floats; against a double 1.1 it would never hold. With looks {0, 1.1}
    // only object 1 is shown.
    bool chosen = i < looks.size() && looks[i] == kChosen;
    anyChosen = anyChosen || chosen;
    game::show(CookiObjs[i], chosen);
  }
  if (!anyChosen) game::showAt(CookiObjs, 0, true);

  if (GameManager* hub = GameManager::gm.get(); hub && hub->Mm) hub->Mm->PlayGame();
  Shuffle();
}

eng::Sequence LevelsManager::DisableIntro() {
  co_await eng::WaitSeconds{kIntroSeconds};
  if (CameraMovement* climb = mainCameraMovement()) climb->cameraSpeed = CameraMovement::kClimbSpeed;
  game::show(Intro, false);
  game::show(countdown, true);
}

void LevelsManager::home() {
  // Any value but 2 makes Start show the title instead of a summary.
  store().setInt("isScore", 1);
  eng::engine().loadScene(0);
}

void LevelsManager::quit() {
  if (eng::engine().canQuit()) {
    eng::engine().quit();
    return;
  }
  // Nothing to close here (a browser page): the quit dialog closes as its dismiss control does.
  if (GameManager* hub = GameManager::gm.get(); hub && hub->Mm) hub->Mm->hideQuit();
}

void LevelsManager::showLeaderBoard() { eng::engine().loadScene(1); }

}  // namespace game
