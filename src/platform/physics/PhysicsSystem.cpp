// The physics system and its installation on an engine.
#include "platform/physics/PhysicsSystem.h"

#include <nlohmann/json.hpp>

#include "platform/physics/PhysicsWorld.h"

namespace eng {

PhysicsSystem::PhysicsSystem(Vec2 gravity, const Scene* scene)
    : world_(std::make_unique<PhysicsWorld>(gravity, scene)) {}
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::fixedStep(float dt) { world_->step(dt); }

void installPhysics(Engine& engine) {
  Vec2 gravity{0, -9.81f};
  const Json& settings = engine.content().settings();
  auto it = settings.find("gravity");
  if (it != settings.end()) {
    if (it->is_number()) {
      gravity = {0, it->get<float>()};
    } else if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
      gravity = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    } else {
      throw ContentError("settings.json", "/gravity", "expected a number or [x, y]");
    }
  }
  engine.addSystem<PhysicsSystem>(gravity, &engine.scene());
}

}  // namespace eng
