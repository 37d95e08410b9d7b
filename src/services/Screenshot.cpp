// The share operations and their two sequences, over the Java bridge.
#include "services/Screenshot.h"

#include "platform/Engine.h"
#include "platform/device/AppHooks.h"
#include "platform/device/Clipboard.h"
#include "platform/device/JavaBridge.h"
#include "platform/device/ScreenCapture.h"
#include "platform/device/ShareSheet.h"
#include "platform/device/StorePage.h"
#include "platform/device/UrlOpener.h"
#include "platform/log/Log.h"

namespace game {
namespace {
// Sends a picture of the screen with an invitation text to another app. Each share operation sets
// packageName and calls takescreenshot, which picks takeSS or takeSS2 by API level and lets time
// run. The chosen sequence hides gameObjects, captures, waits half a second, shows them again and
// then builds the intent, or goes to shareOffAndroid when there is no Java bridge. packageName is
// read after that wait, not at the press. sharesUnderWay_ ties takescreenshot to shareEnded: one
// count up at the start of a share, one down when its sequence ends.
const char* kIntent = "android.content.Intent";
// JNI finds a method by its exact descriptor. setAction, setPackage and setType each take one
// String and return the Intent, so they can share this one.
const char* kIntentResult = "(Ljava/lang/String;)Landroid/content/Intent;";
const char* kPutText = "(Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent;";
// putExtra is overloaded, so the descriptor names the declared parameter type, Parcelable,
// although the argument passed is a Uri.
const char* kPutStream = "(Ljava/lang/String;Landroid/os/Parcelable;)Landroid/content/Intent;";
const char* kChooser = "(Landroid/content/Intent;Ljava/lang/CharSequence;)Landroid/content/Intent;";
const char* kStartActivity = "(Landroid/content/Intent;)V";
}  // namespace

void Screenshot::shareWapp() {
  packageName = "com.whatsapp";
  takescreenshot();
}
void Screenshot::shareInsta() {
  packageName = "com.instagram.android";
  takescreenshot();
}
void Screenshot::shareFB() {
  packageName = "com.facebook.katana";
  takescreenshot();
}
void Screenshot::shareTweet() {
  packageName = "com.twitter.android";
  takescreenshot();
}
// The empty name makes the sequences skip setPackage, which leaves the chooser open to all apps
// that accept the picture.
void Screenshot::shareAll() {
  packageName = "";
  takescreenshot();
}

void Screenshot::takescreenshot() {
  int level = 0;
  try {
    // Read before anything is counted or changed: if the Java call fails, the share ends here with
    // the objects visible and the time scale untouched.
    level = GetSDKLevel();
  } catch (const eng::JavaError& e) {
    eng::log::error(std::string("sharing: ") + e.what());
    return;
  }
  // Just the first of overlapping shares records the scale. A second one would read the 1 set
  // below and lose the real value: pressed at scale 0, the first stores 0, and a second press
  // during its wait leaves that 0 in place.
  if (sharesUnderWay_++ == 0) scaleBefore_ = eng::time().timeScale();
  // The sequence's first step runs before the time scale is set, so a share pressed while time
  // stands still still completes its wait.
  if (level > 24)
    StartSequence(takeSS());
  else
    StartSequence(takeSS2());
  eng::time().setTimeScale(1);
}

// Time stood still after every share once, which suits a stopped run but froze the start screen's
// dialogs. Now it goes back to what it was, once the last of overlapping shares is over, unless
// something else (the pause, a run's end) has set it meanwhile.
void Screenshot::shareEnded() {
  // With two shares under way the first to end brings the count from 2 to 1 and returns; the
  // second brings it to 0 and restores the scale.
  if (--sharesUnderWay_ > 0) return;
  // A scale other than 1 means someone else changed it after takescreenshot did. If a pause set 0
  // during the share, 0 stays.
  if (eng::time().timeScale() == 1) eng::time().setTimeScale(scaleBefore_);
}

int Screenshot::GetSDKLevel() {
  eng::JavaBridge* java = eng::javaBridge();
  // Level 0 sends takescreenshot to takeSS2, whose branch without a bridge then calls
  // shareOffAndroid.
  if (!java) return 0;
  return eng::JavaClass(*java, "android/os/Build$VERSION").getStaticInt("SDK_INT");
}

std::string Screenshot::invitation(bool contentUri) {
  return std::string(contentUri ? "Can you beat my score?  Download from " : "Can you beat my score? Download from ") +
         eng::storeListingUrl();
}

void Screenshot::showObjects(bool shown) {
  for (auto& o : gameObjects)
    if (o) o->setActive(shown);
}

// Returns the path whether or not a picture was taken; without a screen capture it logs a warning
// and the share goes on with that path. The file name is fixed, so later captures go to the same
// path.
std::filesystem::path Screenshot::capture() {
  eng::ScreenCapture* screen = eng::screenCapture();
  std::filesystem::path full = (screen ? screen->dataDir() : eng::persistentDataPath()) / kFileName;
  if (screen)
    screen->capture(full, kScale);
  else
    eng::log::warning("sharing: no screen capture here");
  return full;
}

void Screenshot::shareOffAndroid(const std::filesystem::path& file, const std::string& text) {
  // A device with a share sheet of its own (the browser) takes both at once.
  if (eng::ShareSheet* sheet = eng::shareSheet()) {
    // A refusal by the sheet is logged and ends the share; the viewer and clipboard below serve
    // devices that have no sheet.
    if (!sheet->share(file, kMimeType, text)) eng::log::warning("sharing: the picture could not be offered");
    return;
  }
  eng::openUrl(eng::fileUrl(std::filesystem::absolute(file)));
  if (eng::Clipboard* c = eng::clipboard()) c->setText(text);
}

eng::Sequence Screenshot::takeSS2() {
  showObjects(false);
  std::filesystem::path full = capture();
  // The objects stay hidden through this wait. The sequence gives up control here, which lets
  // takescreenshot go on to set the time scale to 1.
  co_await eng::WaitSeconds{0.5f};

  showObjects(true);
  // Whatever fails from here on must still reach shareEnded, or the count would never return to 0
  // and later shares would neither record nor restore the time scale. The exception is then passed
  // on.
  try {
    if (eng::JavaBridge* java = eng::javaBridge()) {
      eng::JavaClass intentClass(*java, kIntent);
      eng::JavaObject intent = intentClass.newObject("()V");
      intent.callObject("setAction", kIntentResult, {intentClass.getStaticString("ACTION_SEND")});
      eng::JavaObject uri =
          eng::JavaClass(*java, "android.net.Uri")
              .callStaticObject("parse", "(Ljava/lang/String;)Landroid/net/Uri;", {"file://" + full.string()});
      intent.callObject("putExtra", kPutStream, {intentClass.getStaticString("EXTRA_STREAM"), uri});
      intent.callObject("putExtra", kPutText, {intentClass.getStaticString("EXTRA_TEXT"), invitation(false)});
      if (!packageName.empty()) intent.callObject("setPackage", kIntentResult, {packageName});
      intent.callObject("setType", kIntentResult, {std::string(kMimeType)});
      eng::JavaObject activity(*java, java->currentActivity());
      eng::JavaObject chooser =
          intentClass.callStaticObject("createChooser", kChooser, {intent, std::string(kChooserTitle)});
      activity.callVoid("startActivity", kStartActivity, {chooser});
      // Real time, so it passes at any time scale. The share counts as under way for this extra
      // second, which delays the restoring of the scale.
      co_await eng::WaitRealtime{1};
    } else {
      shareOffAndroid(full, invitation(false));
    }
  } catch (...) {
    shareEnded();
    throw;
  }
  shareEnded();
}

eng::Sequence Screenshot::takeSS() {
  showObjects(false);
  // Makes sure element 0 exists before it is written, even if the public list was emptied, and
  // drops extra entries.
  filePaths.resize(1);
  filePaths[0] = capture().string();
  co_await eng::WaitSeconds{0.5f};

  showObjects(true);
  try {
    if (eng::JavaBridge* java = eng::javaBridge()) {
      eng::JavaObject activity(*java, java->currentActivity());
      eng::JavaClass intentClass(*java, kIntent);
      eng::JavaObject intent = intentClass.newObject("()V");
      intent.callObject("setAction", kIntentResult, {intentClass.getStaticString("ACTION_SEND")});
      intent.callObject("setType", kIntentResult, {std::string(kMimeType)});
      intent.callObject("putExtra", kPutText, {intentClass.getStaticString("EXTRA_SUBJECT"), std::string(kSubject)});
      intent.callObject("putExtra", kPutText, {intentClass.getStaticString("EXTRA_TEXT"), invitation(true)});
      eng::JavaObject context = activity.callObject("getApplicationContext", "()Landroid/content/Context;");
      std::string appPackage = context.callString("getPackageName", "()Ljava/lang/String;");
      if (!packageName.empty()) intent.callObject("setPackage", kIntentResult, {packageName});
      // FileProvider is looked up by authority, so this must equal the one declared in the app's
      // manifest. A package com.example.game gives com.example.game.provider.
      std::string authority = appPackage + ".provider";
      eng::JavaObject file = eng::JavaClass(*java, "java.io.File").newObject("(Ljava/lang/String;)V", {filePaths[0]});
      eng::JavaObject uri =
          eng::JavaClass(*java, "android.support.v4.content.FileProvider")
              .callStaticObject("getUriForFile",
                                "(Landroid/content/Context;Ljava/lang/String;Ljava/io/File;)Landroid/net/Uri;",
                                {context, authority, file});
      // The content URI belongs to this app's provider; without this flag the receiving app would
      // not be allowed to read the picture behind it.
      intent.callObject("addFlags", "(I)Landroid/content/Intent;",
                        {intentClass.getStaticInt("FLAG_GRANT_READ_URI_PERMISSION")});
      intent.callObject("putExtra", kPutStream, {intentClass.getStaticString("EXTRA_STREAM"), uri});
      eng::JavaObject chooser =
          intentClass.callStaticObject("createChooser", kChooser, {intent, std::string(kChooserTitle)});
      activity.callVoid("startActivity", kStartActivity, {chooser});
    } else {
      shareOffAndroid(filePaths[0], invitation(true));
    }
  } catch (...) {
    // The same duty as in takeSS2: one shareEnded for each share, on failure as on success.
    shareEnded();
    throw;
  }
  shareEnded();
}

}  // namespace game
