// Every piece of engine state has one owner: two engines in one process never see each other's
// cameras, physics world, path overlay or application hooks.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "support/TestContent.h"

namespace {

TEST(Ownership, TwoEnginesKeepTheirStateApart) {
  eng::registerEngineComponents();
  testing_support::TestContent content(R"({"objects": [
      {"name": "Main Camera", "components": [{"class": "Camera"}]},
      {"name": "Box", "components": [{"class": "BoxCollider2D"}]}]})");
  eng::Engine a(content.path());
  a.loadSceneNow(0);
  a.debugLines().setEnabled(true);
  a.appHooks().dataDir = "a-data";
  {
    eng::Engine b(content.path());
    b.loadSceneNow(0);
    EXPECT_EQ(&eng::Engine::current(), &b);
    EXPECT_EQ(&eng::DebugLines::current(), &b.debugLines());
    EXPECT_FALSE(b.debugLines().enabled());
    EXPECT_TRUE(eng::appHooks().dataDir.empty());

    eng::Camera* ca = eng::Camera::mainIn(a.scene());
    eng::Camera* cb = eng::Camera::mainIn(b.scene());
    ASSERT_TRUE(ca && cb);
    EXPECT_EQ(ca->gameObject().scene(), &a.scene());
    EXPECT_EQ(cb->gameObject().scene(), &b.scene());
    EXPECT_EQ(a.scene().attached<eng::Camera>().size(), 1u);

    EXPECT_EQ(eng::PhysicsWorld::of(*a.scene().find("Box")), &a.system<eng::PhysicsSystem>()->world());
    EXPECT_EQ(eng::PhysicsWorld::of(*b.scene().find("Box")), &b.system<eng::PhysicsSystem>()->world());
    EXPECT_EQ(b.system<eng::PhysicsSystem>()->world().bodyCount(), 1u);
  }
  // The newer engine is gone: the older one is current again, with what it had.
  EXPECT_EQ(&eng::Engine::current(), &a);
  EXPECT_EQ(eng::appHooks().dataDir, "a-data");
  EXPECT_TRUE(eng::DebugLines::current().enabled());
  EXPECT_EQ(eng::Camera::main(), eng::Camera::mainIn(a.scene()));
  EXPECT_EQ(a.system<eng::PhysicsSystem>()->world().bodyCount(), 1u);
}

}  // namespace
