// What the runner needs from the engine's later parts: controls, services, screenshots, autoplay.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "Script.h"
#include "core/AutoPlayer.h"
#include "platform/Engine.h"

namespace sim {

struct Hooks {
  std::set<std::string> verbs{"press", "move", "release", "tap", "key"};
  // Screen centre (pixels, top-left origin) of the first visible, enabled control bound to `op`.
  std::function<std::optional<eng::Vec2>(const std::string& op)> findControl;
  // ad, ads, network, http, http-fail.
  std::function<void(const Command&)> onCommand;
  std::function<bool(const std::string& file)> onScreenshot;
  std::function<void(game::AutoPlayer::Skill, uint64_t seed)> onAutoplay;

  bool supports(const std::string& verb) const { return verbs.count(verb) > 0; }
  std::optional<eng::Vec2> findControlOrNone(const std::string& op) const {
    return findControl ? findControl(op) : std::nullopt;
  }
  void command(const Command& c) const {
    if (onCommand) onCommand(c);
  }
  bool screenshot(const std::string& file) const { return onScreenshot && onScreenshot(file); }
  void startAutoplay(game::AutoPlayer::Skill skill, uint64_t seed) const {
    if (onAutoplay) onAutoplay(skill, seed);
  }
};

// Sets up the headless systems and says which script commands they carry out.
Hooks installHeadless(eng::Engine& engine, const std::filesystem::path& dataDir);

}  // namespace sim
