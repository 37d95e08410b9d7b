// Reachability, opening URLs, the store page, and the Java bridge's signatures and references.
#include <gtest/gtest.h>

#include <cctype>

#include "platform/Engine.h"
#include "platform/backend/desktop/DesktopDevices.h"
#include "platform/backend/desktop/InterfaceNetwork.h"
#include "platform/device/Clipboard.h"
#include "platform/device/Http.h"
#include "platform/device/JavaBridge.h"
#include "platform/device/JavaUrlOpener.h"
#include "platform/device/RecordingJavaBridge.h"
#include "platform/device/RecordingUrlOpener.h"
#include "platform/device/ScreenCapture.h"
#include "platform/device/ScriptedNetwork.h"
#include "platform/device/StorePage.h"
#include "platform/log/Log.h"
#include "support/TestContent.h"

using namespace eng;

namespace {

// After the name, the flags are: switched on, carrier present, loopback, address assigned. One
// interface must meet all the conditions by itself; a carrier on one and an address on another do
// not add up to a connection.
TEST(Reachability, AnyWorkingInterfaceButLoopbackCounts) {
  NetworkInterface lo{"lo", true, true, true, true};
  NetworkInterface eth{"eth0", true, true, false, true};
  NetworkInterface ethDown{"eth0", false, false, false, true};
  NetworkInterface noCarrier{"wlan0", true, false, false, true};
  NetworkInterface linkOnly{"eth1", true, true, false, false};  // the interface's packet entry
  struct Case {
    const char* what;
    std::vector<NetworkInterface> interfaces;
    bool reachable;
  };
  const Case cases[] = {
      {"nothing", {}, false},
      {"loopback only", {lo}, false},
      {"a working interface", {lo, eth}, true},
      {"switched off", {lo, ethDown}, false},
      {"up without a carrier", {lo, noCarrier}, false},
      {"no address on it", {lo, linkOnly}, false},
      {"one of several", {lo, noCarrier, ethDown, eth}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(anyInterfaceConnected(c.interfaces), c.reachable) << c.what;
}

// Reads the real machine, so it asks only for what a Linux system normally has: a loopback named
// "lo" that is up. The same name may be listed more than once, hence the result is gathered over
// all entries.
TEST(Reachability, ReadsTheMachinesInterfaces) {
  bool sawLoopback = false;
  for (const NetworkInterface& i : networkInterfaces())
    if (i.name == "lo") sawLoopback |= i.loopback && i.up;
  EXPECT_TRUE(sawLoopback);
}

// networkReachable() takes no engine and looks the service up in the current one. The first engine
// ends with its block, so the second check runs against the engine that has the service.
TEST(Reachability, TheScriptedNetworkIsTheCurrentEnginesService) {
  testing_support::TestContent content;
  {
    Engine engine(content.path());
    EXPECT_FALSE(networkReachable()) << "no service: not reachable";
  }
  Engine engine(content.path());
  auto& net = engine.addSystem<ScriptedNetwork>(true);
  EXPECT_TRUE(networkReachable());
  net.setReachable(false);
  EXPECT_FALSE(networkReachable());
  // The lookup must return the very object that was added, so that a test's later setReachable
  // calls reach the code under test.
  EXPECT_EQ(network(), &net);
}

TEST(DesktopDevices, EveryServiceIsReachableAndTheTimeOutIsASetting) {
  struct Case {
    std::string settings;
    double timeout;
  };
  // The settings text starts with a comma because it is added after other settings in the same
  // JSON object. Without it the time-out is 10 seconds.
  for (const Case& c : {Case{"", 10}, Case{R"(, "httpTimeoutSeconds": 2.5)", 2.5}}) {
    testing_support::TestContent content(R"({"objects": []})", "", c.settings);
    Engine engine(content.path());
    installDesktopDevices(engine);
    EXPECT_NE(network(), nullptr);
    EXPECT_NE(urlOpener(), nullptr);
    EXPECT_NE(clipboard(), nullptr);
    EXPECT_NE(screenCapture(), nullptr);
    // Fatal, unlike the checks above it, because the next line goes through the pointer.
    ASSERT_NE(http(), nullptr);
    EXPECT_DOUBLE_EQ(http()->timeoutSeconds(), c.timeout);
    EXPECT_FALSE(urlOpener()->opensStoreLinks()) << "no store app on a desktop";
  }
}

TEST(OpeningUrls, OnlyAbsoluteUrlsReachTheDevice) {
  struct Case {
    const char* url;
    bool opened;
  };
  // An accepted URL has a scheme that starts with a letter, then a colon and something after it.
  // "https:" has nothing after, "-e:x" and "1http" start wrongly and "ht_tp" has a character
  // schemes do not allow. Spaces, line breaks and non-ASCII letters are refused wherever they
  // stand, so such text has to be escaped first.
  const Case cases[] = {
      {"https://brivolt.example/news?id=1&x=%20", true},
      {"market://details?id=com.vantelo.brivolt", true},
      {"file:///home/p/screenshot.png", true},
      {"mailto:hello@example.com", true},
      {"", false},
      {"example.com/page", false},
      {"--help", false},
      {"-e:x", false},
      {":nothing", false},
      {"https:", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--x", false},
      {"1http://example.com", false},
      {"ht_tp://example.com", false},
      {"https://exämple.com", false},
  };
  std::vector<std::string> logged;
  auto previous = log::setSink([&](log::Level, std::string_view m) { logged.emplace_back(m); });
  RecordingUrlOpener opener;
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    EXPECT_EQ(isOpenableUrl(c.url), c.opened) << c.url;
    // The opener has to apply the same rule itself, as callers may not have asked isOpenableUrl
    // first. Only accepted URLs are recorded, in the order they were opened.
    EXPECT_EQ(opener.open(c.url), c.opened) << c.url;
    if (c.opened) expected.push_back(c.url);
  }
  log::setSink(previous);
  EXPECT_EQ(opener.opened(), expected);
  EXPECT_FALSE(logged.empty()) << "refusals are logged";
}

// Escaping works on UTF-8 bytes, not on characters: é is two bytes and becomes %C3%A9. Slashes and
// dots stay as they are, and a percent sign in the path becomes %25, so it cannot be taken for an
// escape.
TEST(OpeningUrls, FileUrlsEscapeEverythingButPlainPathCharacters) {
  struct Case {
    const char* path;
    const char* url;
  };
  const Case cases[] = {
      {"/tmp/screenshot.png", "file:///tmp/screenshot.png"},
      {"/home/Ann Lee/.local/share/brivolt/screenshot.png",
       "file:///home/Ann%20Lee/.local/share/brivolt/screenshot.png"},
      {"/tmp/é#?%&;$(x).png", "file:///tmp/%C3%A9%23%3F%25%26%3B%24%28x%29.png"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fileUrl(c.path), c.url);
    // A raw space or é would be refused as a URL, so a file with such a name can be opened only
    // because fileUrl escapes it.
    EXPECT_TRUE(isOpenableUrl(fileUrl(c.path)));
  }
}

TEST(StorePage, StoreAppWhereThereIsOneTheListingElsewhere) {
  struct Case {
    bool storeApp;
    std::string settings;
    std::string opened;
  };
  // A store app wins even when a listing is set. Without the app the listing from the settings is
  // used, and without a listing the public store's web page.
  const Case cases[] = {
      {true, R"(, "storeListingUrl": "https://brivolt.example/get")", "market://details?id=com.vantelo.brivolt"},
      {false, R"(, "storeListingUrl": "https://brivolt.example/get")", "https://brivolt.example/get"},
      {false, "", "https://play.google.com/store/apps/details?id=com.vantelo.brivolt"},
  };
  for (const Case& c : cases) {
    testing_support::TestContent content(R"({"objects": []})", "", c.settings);
    Engine engine(content.path());
    // Asked before the opener is added: with nothing to open the page the call must return false
    // rather than fail harder.
    EXPECT_FALSE(openStorePage()) << "no opener installed";
    auto& opener = engine.addSystem<RecordingUrlOpener>(c.storeApp);
    EXPECT_TRUE(openStorePage());
    EXPECT_EQ(opener.opened(), std::vector<std::string>{c.opened});
  }
}

TEST(StorePage, OnAndroidAViewIntentGoesToTheStoreAppWhenOneAnswers) {
  for (bool storeApp : {true, false}) {
    SCOPED_TRACE(storeApp ? "store app" : "no store app");
    testing_support::TestContent content(R"({"objects": []})", "",
                                         R"(, "storeListingUrl": "https://brivolt.example/get")");
    Engine engine(content.path());
    auto& java = engine.addSystem<RecordingJavaBridge>(30);
    engine.addSystem<JavaUrlOpener>(java);
    // A null answer from resolveActivity is how Android says that no app handles the intent.
    if (!storeApp) java.returnNull("resolveActivity");
    EXPECT_EQ(urlOpener()->opensStoreLinks(), storeApp);
    // The question above also goes through the bridge, so its calls are dropped to leave only
    // those of openStorePage.
    java.clearCalls();
    EXPECT_TRUE(openStorePage());
    const std::string page = storeApp ? "market://details?id=com.vantelo.brivolt" : "https://brivolt.example/get";
    // The four calls that build one view intent and fetch the activity. A # stands for any object
    // reference.
    auto viewIntent = [](const std::string& url) {
      return std::vector<std::string>{
          "getStatic android.content.Intent.ACTION_VIEW Ljava/lang/String; -> \"android.intent.action.VIEW\"",
          "static android.net.Uri.parse (Ljava/lang/String;)Landroid/net/Uri; \"" + url + "\" -> #",
          "new android.content.Intent (Ljava/lang/String;Landroid/net/Uri;)V \"android.intent.action.VIEW\" # -> #",
          "currentActivity -> #"};
    };
    // The store link is built first, just to ask whether an app answers it. The intent that is
    // started is then built anew for the chosen page, so with a store app the same four lines
    // appear twice.
    std::vector<std::string> expected = viewIntent("market://details?id=com.vantelo.brivolt");
    expected.push_back("#.getPackageManager ()Landroid/content/pm/PackageManager; -> #");
    expected.push_back(
        std::string("#.resolveActivity (Landroid/content/pm/PackageManager;)Landroid/content/ComponentName; # -> ") +
        (storeApp ? "#" : "null"));
    for (auto& line : viewIntent(page)) expected.push_back(line);
    expected.push_back("#.startActivity (Landroid/content/Intent;)V #");
    // Reference numbers aside, the calls are exactly these.
    std::vector<std::string> calls;
    for (std::string line : java.calls()) {
      std::string plain;
      // Drops the digits after each #, so "#12.getPackageManager" becomes "#.getPackageManager".
      // The numbers depend on how many objects were made before and would tie the test to that.
      for (size_t i = 0; i < line.size(); ++i) {
        plain += line[i];
        if (line[i] == '#')
          while (i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]))) ++i;
      }
      calls.push_back(plain);
    }
    EXPECT_EQ(calls, expected);
    // References are counted by the bridge, and a single open must give back all it took, on both
    // paths.
    EXPECT_EQ(java.held(), 0u);
  }
}

TEST(OpeningUrls, OnAndroidAnUnansweredIntentIsAFailedOpen) {
  testing_support::TestContent content;
  Engine engine(content.path());
  auto& java = engine.addSystem<RecordingJavaBridge>(30);
  auto& opener = engine.addSystem<JavaUrlOpener>(java);
  std::vector<std::string> logged;
  auto previous = log::setSink([&](log::Level, std::string_view m) { logged.emplace_back(m); });
  // Makes the next startActivity throw, once. The opener has to turn that into a false result and
  // stay usable, which the second open shows.
  java.failOn("startActivity");
  EXPECT_FALSE(opener.open("https://brivolt.example/news"));
  EXPECT_TRUE(opener.open("https://brivolt.example/news")) << "the next one goes through";
  EXPECT_FALSE(opener.open("--help")) << "refused before the bridge";
  log::setSink(previous);
  // One line for the failed start and one for the refused "--help"; the open that worked logs
  // nothing.
  EXPECT_EQ(logged.size(), 2u);
  EXPECT_EQ(java.held(), 0u);
}

TEST(JavaBridge, SignaturesAreReadExactly) {
  struct Case {
    const char* signature;
    std::vector<std::string> params;
    const char* result;
  };
  // Object types run up to their semicolon and may follow each other without a separator; a
  // leading [ belongs to the type after it, so "[Ljava/lang/String;" is one parameter.
  const Case good[] = {
      {"()V", {}, "V"},
      {"(I)Landroid/content/Intent;", {"I"}, "Landroid/content/Intent;"},
      {"(Ljava/lang/String;Landroid/os/Parcelable;)Landroid/content/Intent;",
       {"Ljava/lang/String;", "Landroid/os/Parcelable;"},
       "Landroid/content/Intent;"},
      {"([Ljava/lang/String;ZJ)[I", {"[Ljava/lang/String;", "Z", "J"}, "[I"},
  };
  for (const Case& c : good) {
    JavaSignature s = JavaSignature::parse(c.signature);
    EXPECT_EQ(s.params, c.params) << c.signature;
    EXPECT_EQ(s.result, c.result) << c.signature;
  }
  // Among these are void as a parameter or an array element, a class name that is empty or not
  // ended, a missing result and text left over after the result.
  for (const char* bad : {"", "V", "()", "(V)V", "(I", "(Ljava/lang/String)V", "(L;)V", "()VV", "(Q)V", "()[V"})
    EXPECT_THROW(JavaSignature::parse(bad), JavaError) << bad;
}

// Checks the count first of all, then the kind of each argument by position. An empty reference
// passes as null for an object, while a text fits String and also CharSequence, but not other
// classes such as Uri.
TEST(JavaBridge, ArgumentsMustFitTheSignature) {
  JavaSignature sig = JavaSignature::parse("(Ljava/lang/String;Landroid/net/Uri;I)V");
  EXPECT_NO_THROW(sig.check({std::string("a"), JavaRef{3}, 1}, "m"));
  EXPECT_NO_THROW(sig.check({std::string("a"), JavaRef{}, 1}, "m")) << "null fits an object";
  EXPECT_THROW(sig.check({std::string("a"), JavaRef{3}}, "m"), JavaError) << "too few";
  EXPECT_THROW(sig.check({1, JavaRef{3}, 1}, "m"), JavaError) << "number for a text";
  EXPECT_THROW(sig.check({std::string("a"), std::string("b"), 1}, "m"), JavaError) << "text for a Uri";
  EXPECT_THROW(sig.check({std::string("a"), JavaRef{3}, JavaRef{4}}, "m"), JavaError) << "object for an int";
  EXPECT_NO_THROW(JavaSignature::parse("(Ljava/lang/CharSequence;)V").check({std::string("title")}, "m"));
}

TEST(JavaBridge, HeldObjectsAreLetGoAndReleasedOnesCannotBeUsed) {
  RecordingJavaBridge java(25);
  JavaClass intents(java, "android.content.Intent");
  {
    JavaObject intent = intents.newObject("()V");
    // The returned object is a reference of its own and counts separately, which makes two held.
    JavaObject same = intent.callObject("setType", "(Ljava/lang/String;)Landroid/content/Intent;", {std::string("x")});
    EXPECT_EQ(java.held(), 2u);
    // A raw reference does not keep the object held. Once `same` is replaced by an empty object
    // its reference is released, and `raw` is stale both as a target and as an argument.
    JavaRef raw = same.ref();
    same = JavaObject();
    EXPECT_EQ(java.held(), 1u);
    EXPECT_THROW(java.call(raw, "setType", "(Ljava/lang/String;)Landroid/content/Intent;", {std::string("y")}),
                 JavaError);
    EXPECT_THROW(intent.callObject("putExtra", "(Ljava/lang/String;Landroid/os/Parcelable;)Landroid/content/Intent;",
                                   {std::string("k"), raw}),
                 JavaError)
        << "a released argument";
    // The bridge has handed over an object by the time the mismatch is noticed. It must be
    // released before the error leaves the call, or the count below would be 2.
    EXPECT_THROW(intent.callString("setType", "(Ljava/lang/String;)Landroid/content/Intent;", {std::string("z")}),
                 JavaError)
        << "asked for a text, given an object";
    EXPECT_EQ(java.held(), 1u) << "the object it was given instead is let go";
  }
  // The block's end has destroyed `intent`. The class wrapper is still alive here, so it does not
  // count as a held object.
  EXPECT_EQ(java.held(), 0u);
  EXPECT_THROW(intents.getStaticString("NO_SUCH_FIELD"), JavaError);
  EXPECT_THROW(intents.getStaticInt("ACTION_SEND"), JavaError) << "a text field read as int";
  java.failOn("createChooser");
  EXPECT_THROW(intents.callStaticObject("createChooser", "()Landroid/content/Intent;"), JavaError);
  // The object returned here is not kept, so it is released at once and the final count is still
  // 0.
  EXPECT_NO_THROW(intents.callStaticObject("createChooser", "()Landroid/content/Intent;")) << "fails once";
  EXPECT_EQ(java.held(), 0u);
}

}  // namespace
