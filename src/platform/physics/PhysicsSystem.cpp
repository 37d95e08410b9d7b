// The physics system and its installation on an engine.
#include "platform/physics/PhysicsSystem.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/FieldCodec.h"

namespace eng {

// Runs the physics world as an engine system: each fixed step advances the world and, when frame
// times were given, adds the elapsed milliseconds to them. installPhysics settles gravity before
// it adds the system, so a bad setting throws and leaves the engine without one.
PhysicsSystem::PhysicsSystem(Vec2 gravity, const Scene* scene, FrameTimes* times)
    : world_(std::make_unique<PhysicsWorld>(gravity, scene)), times_(times) {}
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::fixedStep(float dt) {
  auto start = std::chrono::steady_clock::now();
  world_->step(dt);
  if (times_) times_->physicsMs += FrameTimes::msSince(start);
}

void installPhysics(Engine& engine) {
  Vec2 gravity{0, -9.81f};
  const Json& settings = engine.content().settings();
  auto it = settings.find("gravity");
  if (it != settings.end()) {
    auto component = [](const Json& j) { return j.is_number() && std::fabs(j.get<double>()) <= kMaxContentNumber; };
    if (component(*it)) {
      // A lone number is y with its sign kept: -20 gives (0, -20), while 20 would pull upwards.
      gravity = {0, it->get<float>()};
    } else if (it->is_array() && it->size() == 2 && component((*it)[0]) && component((*it)[1])) {
      gravity = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    } else {
      throw ContentError("settings.json", "/gravity", "expected a number or [x, y], each at most 1e5 in size");
    }
  }
  engine.addSystem<PhysicsSystem>(gravity, &engine.scene(), &engine.frameTimes());
}

}  // namespace eng
