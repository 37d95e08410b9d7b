// A headless engine over a throw-away content folder, with the game's classes registered.
#pragma once
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "core/GameComponents.h"
#include "platform/Engine.h"
#include "support/TestContent.h"

namespace testing_support {

class ObstacleWorld {
 public:
  explicit ObstacleWorld(const std::string& scene0, uint64_t seed = 1) : content_(scene0) { seed_ = seed; }
  // Templates must be written before start().
  void addTemplate(const std::string& name, const std::string& json) {
    content_.write("templates/" + name + ".json", json);
  }
  // Makes the game's own templates ("obstacles/...") available to the scene and to addTemplate's files.
  void useGameTemplates() {
    std::filesystem::create_directories(content_.path() / "templates");
    std::filesystem::create_directory_symlink(std::filesystem::path(BRIVOLT_CONTENT_DIR) / "templates/obstacles",
                                              content_.path() / "templates/obstacles");
  }
  void start() {
    game::registerGameComponents();
    engine_ = std::make_unique<eng::Engine>(content_.path(), nullptr, seed_);
    engine_->loadSceneNow(0);
  }

  eng::Engine& engine() { return *engine_; }
  eng::Scene& scene() { return engine_->scene(); }
  eng::GameObject* find(const std::string& name) { return engine_->scene().find(name); }
  double now() const { return engine_->time().time(); }

  void frame(double seconds = 1.0 / 60) { engine_->frame(seconds); }
  void frames(int n, double seconds = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine_->frame(seconds);
  }
  // Runs whole frames until `seconds` of simulated time have passed.
  void run(double seconds, double fps = 60) { frames(static_cast<int>(std::lround(seconds * fps)), 1.0 / fps); }

 private:
  TestContent content_;
  uint64_t seed_ = 1;
  std::unique_ptr<eng::Engine> engine_;
};

}  // namespace testing_support
