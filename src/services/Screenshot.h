// Score sharing: captures the screen with some objects hidden and hands the picture and an
// invitation to another app through the Android share sheet, by file URI up to API level 24 and
// through the file provider from 25 on. Off Android both go to the device's share sheet where it has
// one (the browser); elsewhere the picture opens in the image viewer and the invitation goes to the
// clipboard.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace game {

class Screenshot : public eng::Behaviour {
 public:
  static constexpr const char* kFileName = "screenshot.png";
  static constexpr float kScale = 2;
  static constexpr const char* kChooserTitle = "Share your new score";
  static constexpr const char* kSubject = "Brivolt";
  // The picture is a PNG and goes out typed as one.
  static constexpr const char* kMimeType = "image/png";

  std::vector<eng::Ref<eng::GameObject>> gameObjects;  // hidden while the screen is captured
  std::string packageName;                             // the app to share to; empty: any app
  std::vector<std::string> filePaths{""};              // the last capture, from takeSS

  void shareWapp();
  void shareInsta();
  void shareFB();
  void shareTweet();
  void shareAll();
  // takeSS from API level 25 on, takeSS2 below; then time scale 1 for the capture's wait. When the
  // share is over, time goes back to the scale it had when the share began (the first of several).
  void takescreenshot();
  // The device's Android API level; 0 off Android.
  int GetSDKLevel();

  eng::Sequence takeSS();
  eng::Sequence takeSS2();

  // "Can you beat my score? Download from " and the store listing (two blanks after "?" from 25 on).
  static std::string invitation(bool contentUri);

 private:
  std::filesystem::path capture();
  void showObjects(bool shown);
  void shareOffAndroid(const std::filesystem::path& file, const std::string& text);
  void shareEnded();

  int sharesUnderWay_ = 0;
  float scaleBefore_ = 1;
};

}  // namespace game
