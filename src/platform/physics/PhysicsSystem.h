// The physics system of an engine: owns the world and steps it once per fixed step.
#pragma once
#include <memory>

#include "platform/Engine.h"
#include "platform/math/Vec.h"

namespace eng {

class PhysicsWorld;

class PhysicsSystem : public System {
 public:
  // `times`, when given, gets the time of each step.
  PhysicsSystem(Vec2 gravity, const Scene* scene, FrameTimes* times = nullptr);
  ~PhysicsSystem() override;
  void fixedStep(float dt) override;
  PhysicsWorld& world() { return *world_; }

 private:
  std::unique_ptr<PhysicsWorld> world_;
  FrameTimes* times_ = nullptr;
};

// Adds the physics system to a new engine; gravity comes from the "gravity" setting
// (a number for y, or [x, y]), −9.81 downwards when there is none.
void installPhysics(Engine& engine);

}  // namespace eng
