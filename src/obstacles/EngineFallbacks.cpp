// Stand-ins for engine calls whose implementation has not landed yet; the real ones replace them.
// Delete this file as soon as physics and fragments are on main.
#include "platform/fx/Fragments.h"
#include "platform/physics/Physics.h"

namespace eng {

[[gnu::weak]] void Rigidbody2D::setAngularDrag(float) {}
[[gnu::weak]] void Rigidbody2D::setBodyType(BodyType) {}
[[gnu::weak]] void Rigidbody2D::setGravityScale(float) {}
[[gnu::weak]] void Rigidbody2D::setLinearDrag(float) {}
[[gnu::weak]] void Rigidbody2D::setMass(float) {}
[[gnu::weak]] void Rigidbody2D::setVelocity(Vec2) {}
[[gnu::weak]] void Fragmenter::explode() {}
[[gnu::weak]] void ExplosionPush::doExplosion(Vec3) {}

}  // namespace eng
