/*
 * Describes the fields of the physics components by name and enters the components in the
 * component registry. These are separate steps: the AMBIENT_REGISTER_TYPE blocks cover fields,
 * RegisterPhysicsTypes covers the classes. A new collider needs both.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/data/ValueCodecs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(Rigidbody, [](auto& t) {
    t.Field("_mass", &Rigidbody::_mass)
        .Field("_drag", &Rigidbody::_drag)
        .Field("_angularDrag", &Rigidbody::_angularDrag)
        .Field("_useGravity", &Rigidbody::_useGravity)
        .Field("_isKinematic", &Rigidbody::_isKinematic)
        .Field("_constraints", &Rigidbody::_constraints)
        .Field("_interpolation", &Rigidbody::_interpolation);
});

// Collider is abstract, so it is described here but not registered as a component below; the 3-D
// shapes take in these fields through Base.
AMBIENT_REGISTER_TYPE(Collider, [](auto& t) {
    t.Field("_isTrigger", &Collider::_isTrigger)
        .Field("_center", &Collider::_center)
        .Field("_friction", &Collider::_friction)
        .Field("_bounciness", &Collider::_bounciness);
});

AMBIENT_REGISTER_TYPE(SphereCollider, [](auto& t) {
    // The type of t is deduced, so "template" is needed for Base<Collider> to parse as a template
    // call.
    t.template Base<Collider>().Field("_radius", &SphereCollider::_radius);
});

AMBIENT_REGISTER_TYPE(BoxCollider,
                      [](auto& t) { t.template Base<Collider>().Field("_size", &BoxCollider::_size); });

AMBIENT_REGISTER_TYPE(CapsuleCollider, [](auto& t) {
    t.template Base<Collider>()
        .Field("_radius", &CapsuleCollider::_radius)
        .Field("_height", &CapsuleCollider::_height)
        .Field("_direction", &CapsuleCollider::_direction);
});

// No Base<Collider> here: this class derives straight from Component and has no trigger flag,
// friction or bounciness.
AMBIENT_REGISTER_TYPE(BoxCollider2D, [](auto& t) {
    t.Field("_size", &BoxCollider2D::_size).Field("_offset", &BoxCollider2D::_offset);
});

void RegisterPhysicsTypes() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<BoxCollider2D>("BoxCollider2D");
}

}  // namespace ambient
