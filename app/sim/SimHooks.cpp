// The headless set-up: which systems run without a window, and what the script can reach.
#include "SimHooks.h"

#include "core/AutoPlayer.h"
#include "platform/device/AppHooks.h"
#include "platform/device/ScriptedRewardedVideos.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Ui.h"

namespace sim {

Hooks installHeadless(eng::Engine& engine, const std::filesystem::path& dataDir) {
  Hooks h;
  eng::appHooks().dataDir = dataDir;
  // The autoplay player feeds the pointer before the interface reads it, so it comes first.
  auto& autoplay = engine.addSystem<game::AutoPlayer>();
  autoplay.setEnabled(false);
  h.onAutoplay = [&autoplay] { autoplay.setEnabled(true); };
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
  return h;
}

}  // namespace sim
