// The screen-level controls around a run on the hub: pausing and resuming, the quit and rate
// dialogs, the collection screen, going home, links and the store page.
#pragma once
#include <string>

#include "platform/anim/Animator.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace game {

class MenuManager : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> quitpanel;   // the quit dialog
  eng::Ref<eng::GameObject> home;        // the home screen panel, hidden when the collection opens
  eng::Ref<eng::GameObject> charSelect;  // the collection screen (canvas and inventoryManager)
  eng::Ref<eng::GameObject> ratepanel;   // the rate dialog
  eng::Ref<eng::Animator> anim;          // the quit dialog's animator ("isreverse" closes it)
  eng::Ref<eng::Animator> anim2;         // the rate dialog's animator
  eng::Ref<eng::GameObject> ContImg;     // an image two controls show and hide
  eng::Ref<eng::GameObject> btn_pause;   // the pause control
  eng::Ref<eng::GameObject> btn_play;    // the resume control

  // The "israte" count at which the rate dialog takes the quit dialog's place.
  static constexpr int kRateAt = 4;
  static constexpr float kCloseSeconds = 0.6f;

  void Start() override;

  // Pause and resume.
  void PlayGame();
  void PauseGame();
  // The burst has begun: pausing, resuming and going home from the pause would cut its slow motion
  // short or lose the run's records, so both controls go.
  void withdrawPause();

  // Dialogs, screens and links.
  void showHome();
  void showCart();
  void showQuit();
  void hideQuit();
  void showRate();
  void hideRate();
  void hidePanel();
  void rateus();
  void OpenurlLink(std::string url);
  void shoimg();
  void Hideimg();

  eng::Sequence destQuit();
  eng::Sequence destRate();
};

}  // namespace game
