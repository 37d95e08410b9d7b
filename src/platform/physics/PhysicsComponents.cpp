// Content field tables of the physics and fragment components.
#include "platform/fx/Fragments.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Registry.h"

namespace eng {

// Ties the serialized names of the physics and fragment components to the members that hold their
// values, so they can be loaded and cloned field by field. The codec turns a body kind written as
// a word into the enum. registerPhysicsComponents adds the component types to the shared Registry,
// with one lambda supplying the fields the three collider types have in common. The hinge's
// connected anchor uses a custom load and copy pair, because whether it was given matters as much
// as its value.
template <>
struct FieldCodec<BodyType> {
  // The match is exact and case-sensitive. A wrong word is quoted in the failure and a value that
  // is not a string is reported by its JSON type; in both cases out keeps the value it had.
  static void load(BodyType& out, const Json& j, LoadContext& ctx) {
    std::string s = j.is_string() ? j.get<std::string>() : std::string();
    if (s == "dynamic")
      out = BodyType::Dynamic;
    else if (s == "kinematic")
      out = BodyType::Kinematic;
    else if (s == "static")
      out = BodyType::Static;
    else
      ctx.fail("expected \"dynamic\", \"kinematic\" or \"static\", found " +
               (j.is_string() ? "\"" + s + "\"" : jsonTypeName(j)));
  }
  static void copy(BodyType& d, const BodyType& s, const CloneMap&) { d = s; }
};

void registerPhysicsComponents() {
  auto& r = Registry::instance();
  auto colliderFields = [](auto& b) -> auto& {
    return b.field("isTrigger", &Collider2D::isTrigger_)
        .field("offset", &Collider2D::offset_)
        .field("friction", &Collider2D::friction_)
        .field("bounciness", &Collider2D::bounciness_)
        .field("density", &Collider2D::density_);
  };
  r.add<Rigidbody2D>("Rigidbody2D")
      .field("bodyType", &Rigidbody2D::type_)
      .field("gravityScale", &Rigidbody2D::gravityScale_)
      .field("mass", &Rigidbody2D::mass_)
      .field("linearDrag", &Rigidbody2D::linearDrag_)
      .field("angularDrag", &Rigidbody2D::angularDrag_)
      .field("simulated", &Rigidbody2D::simulated_)
      .field("fixedRotation", &Rigidbody2D::fixedRotation_)
      .field("useFullKinematicContacts", &Rigidbody2D::fullKinematicContacts_);

  auto box = r.add<BoxCollider2D>("BoxCollider2D");
  colliderFields(box).field("size", &BoxCollider2D::size_);
  auto circle = r.add<CircleCollider2D>("CircleCollider2D");
  colliderFields(circle).field("radius", &CircleCollider2D::radius_);
  auto polygon = r.add<PolygonCollider2D>("PolygonCollider2D");
  colliderFields(polygon).field("points", &PolygonCollider2D::points_);

  r.add<HingeJoint2D>("HingeJoint2D")
      .field("connectedBody", &HingeJoint2D::connected_)
      .field("anchor", &HingeJoint2D::anchor_)
      .custom(
          "connectedAnchor",
          [](HingeJoint2D& h, const Json& j, LoadContext& ctx) {
            FieldCodec<Vec2>::load(h.connectedAnchor_, j, ctx);
            // formJoint reads this flag: without it, both bodies are pinned at the hinge's own
            // anchor and connectedAnchor_ is ignored.
            h.connectedAnchorSet_ = true;
          },
          [](HingeJoint2D& d, const HingeJoint2D& s, const CloneMap&) {
            // The flag has to travel with the value, or formJoint would ignore the anchor of a
            // clone.
            d.connectedAnchor_ = s.connectedAnchor_;
            d.connectedAnchorSet_ = s.connectedAnchorSet_;
          })
      .field("useLimits", &HingeJoint2D::useLimits_)
      .field("lowerAngle", &HingeJoint2D::lowerAngle_)
      .field("upperAngle", &HingeJoint2D::upperAngle_);

  r.add<Fragmenter>("Fragmenter")
      .field("fragments", &Fragmenter::fragments)
      .field("allowRuntimeFragmentation", &Fragmenter::allowRuntimeFragmentation);
  r.add<ExplosionPush>("ExplosionPush")
      .field("force", &ExplosionPush::force)
      .field("radius", &ExplosionPush::radius)
      .field("upliftModifier", &ExplosionPush::upliftModifier);
}

}  // namespace eng
