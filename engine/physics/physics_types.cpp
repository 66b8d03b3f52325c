/*
 * Makes the physics components known to the type registry and adds the physics system to scenes.
 * The three collider types share a helper for their common fields and then add their own
 * dimensions. Registering types and installing the system are separate calls, and neither one
 * makes the other.
 */
#include "engine/physics/physics_types.hpp"

#include "engine/core/engine.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/registry.hpp"

namespace engine {

namespace {
// Returns the builder so that the caller can chain the fields only its own shape has.
template <class T>
TypeBuilder<T> add_collider(Registry& r, const std::string& name) {
    return r.add<T>(name)
        .template field<bool>("is_trigger", &T::is_trigger)
        .template field<Vec3>("center", &T::center)
        .template field<float>("friction", &T::friction);
}
} // namespace

void register_physics_types(Registry& r) {
    r.add<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .field("use_gravity", &Rigidbody::use_gravity)
        .field("is_kinematic", &Rigidbody::is_kinematic)
        .field("freeze_rotation_x", &Rigidbody::freeze_rotation_x)
        .field("freeze_rotation_y", &Rigidbody::freeze_rotation_y)
        .field("freeze_rotation_z", &Rigidbody::freeze_rotation_z)
        .field("linear_damping", &Rigidbody::linear_damping)
        .field("angular_damping", &Rigidbody::angular_damping);
    add_collider<BoxCollider>(r, "BoxCollider").field("size", &BoxCollider::size);
    add_collider<SphereCollider>(r, "SphereCollider").field("radius", &SphereCollider::radius);
    add_collider<CapsuleCollider>(r, "CapsuleCollider")
        .field("height", &CapsuleCollider::height)
        .field("radius", &CapsuleCollider::radius);
}

// The installer makes a new PhysicsWorld for each scene it is run on, so scenes share no physics
// state.
void install_physics(Engine& engine) {
    engine.add_system_installer([](Scene& s) { s.add_system(std::make_unique<PhysicsWorld>(s)); });
}

} // namespace engine
