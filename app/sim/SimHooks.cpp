// The headless set-up: which systems run without a window, and what the script can reach.
#include "SimHooks.h"

#include "platform/device/AppHooks.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Ui.h"

namespace sim {

Hooks installHeadless(eng::Engine& engine, const std::filesystem::path& dataDir) {
  Hooks h;
  eng::appHooks().dataDir = dataDir;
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
