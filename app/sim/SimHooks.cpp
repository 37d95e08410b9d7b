// The headless set-up: which systems run without a window, and what the script can reach.
#include "SimHooks.h"

#include "core/AutoPlayer.h"
#include "platform/device/AppHooks.h"
#include "platform/device/FrameScreenCapture.h"
#include "platform/device/RecordingClipboard.h"
#include "platform/device/RecordingUrlOpener.h"
#include "platform/device/ScriptedHttpClient.h"
#include "platform/device/ScriptedNetwork.h"
#include "platform/device/ScriptedRewardedVideos.h"
#include "platform/device/Vibration.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Ui.h"

namespace sim {
namespace {
// Reachability and HTTP follow the script ("network on|off", "http BODY", "http-fail"); URLs and
// the clipboard (and vibrations) are only noted; captures are drawn by the software renderer.
void installDevices(eng::Engine& engine, const std::filesystem::path& dataDir, Hooks& h) {
  auto& network = engine.addSystem<eng::ScriptedNetwork>(true);
  auto& http = engine.addSystem<eng::ScriptedHttpClient>();
  engine.addSystem<eng::RecordingUrlOpener>();
  engine.addSystem<eng::RecordingClipboard>();
  engine.addSystem<eng::RecordingVibrator>();
  engine.addSystem<eng::FrameScreenCapture>(engine, dataDir);
  h.verbs.insert({"network", "http", "http-fail"});
  auto earlier = h.onCommand;
  h.onCommand = [&network, &http, earlier](const Command& c) {
    if (c.verb == "network")
      network.setReachable(c.text == "on");
    else if (c.verb == "http")
      http.respond(c.text);
    else if (c.verb == "http-fail")
      http.fail();
    else if (earlier)
      earlier(c);
  };
}
}  // namespace

Hooks installHeadless(eng::Engine& engine, const std::filesystem::path& dataDir) {
  Hooks h;
  eng::appHooks().dataDir = dataDir;
  // The autoplay player feeds the pointer before anything reads it: world taps and controls.
  auto& autoplay = engine.addSystemFirst<game::AutoPlayer>();
  autoplay.setEnabled(false);
  h.onAutoplay = [&autoplay](game::AutoPlayer::Skill skill, uint64_t seed) {
    autoplay.configure(skill, seed);
    autoplay.setEnabled(true);
  };
  auto& ads = engine.addSystem<eng::ScriptedRewardedVideos>();
  h.verbs.insert({"ad", "ads"});
  h.onCommand = [&ads](const Command& c) {
    if (c.verb == "ad")
      ads.finishShowing(c.text == "finished"  ? eng::ShowResult::Finished
                        : c.text == "skipped" ? eng::ShowResult::Skipped
                                              : eng::ShowResult::Failed);
    else if (c.verb == "ads")
      ads.setReady(c.text == "ready");
  };
  eng::installRendering(engine, true);
  h.verbs.insert("tap-control");
  h.findControl = [](const std::string& op) -> std::optional<eng::Vec2> {
    auto found = eng::ui::findControl(op);
    if (!found) return std::nullopt;
    return found->center;
  };
  h.onScreenshot = [&engine](const std::string& file) { return eng::saveScreenshot(engine, file); };
  installDevices(engine, dataDir, h);
  return h;
}

}  // namespace sim
