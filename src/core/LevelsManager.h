// The run's manager on the hub: the level stream, the run from the play control to the final game
// over, the stored progress records and the revive offer.
#pragma once
#include <string>
#include <vector>

#include "platform/device/RewardedVideos.h"
#include "platform/math/Vec.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Ui.h"

namespace game {

class LevelsManager : public eng::Behaviour, public eng::RewardedVideoListener {
 public:
  using ObjectRef = eng::Ref<eng::GameObject>;
  using Objects = std::vector<ObjectRef>;

  static constexpr int kReviveCost = 25;
  static constexpr int kCycleLength = 61;  // regular sections between reshuffles
  static constexpr const char* kRevivePlacement = "rewardedVideo";

  // ---- Level stream ----
  int currentLevel = 0;
  float levelSizeY = 16;
  eng::Vec2 nextLevelPos{};
  eng::Ref<eng::Text> LevelText;
  Objects veryEasy, Easy, Medium, Hard, complex;
  Objects newarray;  // the spawn order
  Objects BonusLevels;
  std::vector<eng::Sprite> IcreamImg;
  ObjectRef newLevel, curLevel, oldLevel;
  ObjectRef tempGO;
  int lvSpn = -1;
  // Difficulty stage 0..4: how many of the harder pools have been admitted.
  static int FinalLvl;

  // ---- Run lifecycle ----
  Objects gameobjs;   // in-run interface; 2, 3 and 4 also frame the last-run summary
  Objects starting;   // start-screen elements
  ObjectRef but_mus;  // sound switch; child 0 is the "sound off" mark
  ObjectRef title;
  ObjectRef txt_score;  // summary block
  ObjectRef pauseButton;
  eng::Ref<eng::Text> GemTxt, lvlTxt;
  eng::Ref<eng::Text> txt_sc, txt_bestSc;
  eng::Ref<eng::Text> score;
  Objects CookiObjs;  // cookie looks, in the order of the collection screen
  ObjectRef Intro, countdown;

  // ---- Revive offer ----
  ObjectRef StartAgain;  // child 1: gem revive, child 2: video revive
  ObjectRef FinalGem;
  int chances = 1;
  bool isrewarded = false;
  std::string videoAdID;
  bool testMode = false;

  void Awake() override;
  void Start() override;

  // Level stream.
  void SpawnLevel();
  void updateLevel(bool IsFirstCheck);
  void Shuffle();
  void SetOrderLayer(eng::GameObject* parentObject, const std::string& sortingLayerName);
  // Places a copy of a section at `at` as the newest section, with a decoration sprite drawn for it.
  eng::GameObject* placeSection(const eng::GameObject* prototype, eng::Vec3 at);
  // The level from which `updateLevel` admits stage 1..4 (the Easy, Medium, Hard, complex pools).
  int stageThreshold(int stage) const;

  // Run lifecycle.
  void playgame();
  // A run started with no intro and not counted among the runs played (a section played alone).
  void playWithoutIntro();
  eng::Sequence DisableIntro();
  void toggleMusic();
  void CheckMusic();
  void home();
  void quit();
  void showLeaderBoard();

  // Progress records.
  int getgem();
  void setGem(int gems);
  void FinalGameOver();
  void ShowLastRun();

  // Revive offer.
  void gameOvr();
  void Revive();
  void ShowVideoAd();
  void explodeCookie();
  void LoadRewardedVideo();
  void onVideoFinished(const std::string& placement, eng::ShowResult result) override;
  // The revive video this manager asked for is on screen.
  bool reviveVideoShowing() const { return reviveVideoShowing_; }

 private:
  void setUpVideos();
  void startRun();
  void clearCourse();
  void resetHandle();
  bool reviveVideoShowing_ = false;
};

}  // namespace game
