// The collection screen: shield characters and cookie looks to view, choose, buy with gems or
// unlock with rewarded videos.
#pragma once
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/device/RewardedVideos.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Ui.h"

namespace game {

class inventoryManager : public eng::Behaviour, public eng::RewardedVideoListener {
 public:
  using ObjectRef = eng::Ref<eng::GameObject>;

  // Item state codes, compared exactly.
  static constexpr float kChosen = 1.1f;
  static constexpr float kOwned = 9.9f;
  static constexpr float kLocked = 7.7f;
  // A video counter of -1: the item is bought with gems.
  static constexpr int kGemItem = -1;
  // "redtg" holds this while the revive video is on screen.
  static constexpr int kReviveVideoMarker = 12;
  static constexpr const char* kPlacement = "rewardedVideo";
  static constexpr float kNoInternetSeconds = 1.5f;
  static constexpr float kCloseSeconds = 0.6f;
  // The lists' values of `ischar`.
  static constexpr int kCharacters = 2;
  static constexpr int kCookies = 4;

  ObjectRef CharPanel;               // grid of character tiles
  ObjectRef CookiePanel;             // grid of cookie-look tiles
  ObjectRef gems;                    // label: the gem balance
  ObjectRef txt_buygem;              // label: the viewed locked gem item's price
  eng::Ref<eng::Button> btn_select;  // child 0: "Selected", "Select" or "Locked"
  eng::Ref<eng::Button> btn_buy;
  eng::Ref<eng::Button> btn_videoAd;  // child 0: "x" and the videos still to watch
  eng::Ref<eng::Image> sel_img;       // the large preview
  std::vector<eng::Sprite> char_sprites;
  std::vector<eng::Sprite> cookie_Sprites;
  std::vector<int> Charprice;
  std::vector<int> CookiePrice;
  std::vector<int> CharVideoAds;
  std::vector<int> CookieVideoAds;
  eng::Ref<eng::Animator> anim2;  // the load panel's animator ("isreverse" closes it)
  ObjectRef LoadPanel;            // child 0 / child 2 carries the message label
  ObjectRef lockImg;              // lock badge over the preview
  std::string videoID;
  bool showVideo = false;
  std::vector<float> charArray;    // mirror of "cvbnm"
  std::vector<float> cookieArray;  // mirror of "fghjk"
  ObjectRef handleSp;              // the shield's sprite object
  ObjectRef cookieSp;              // shows the chosen cookie look
  int ind = 0;
  int ischar = 0;
  bool testMode = false;

  void Start() override;
  void Update() override;

  // Viewing and choosing.
  void showChar();
  void showCookie();
  void characterSelect(int index);
  void cookieSelect(int index);
  void finalSelect();

  // Buying and unlock videos.
  void BuyProd();
  void LoadRewardedVideo();
  void showloading();
  void hideloading();
  eng::Sequence hideinternet();
  eng::Sequence destQuit2();

  // Readiness is asked for every frame while a request waits; the callback itself changes nothing.
  void onVideoReady(const std::string&) override {}
  void onVideoFinished(const std::string& placement, eng::ShowResult result) override;

 private:
  void showItem(float code, int counter, int price);
  // Shows the characters' panel or the cookies' and selects the chosen item of it.
  void showPanel(bool characters);

  // The item the last video request was made for (its list's `ischar` value and index): the one a
  // finished video credits, whatever the player views by then. None until a request.
  int videoList_ = 0;
  int videoIndex_ = -1;
};

}  // namespace game
