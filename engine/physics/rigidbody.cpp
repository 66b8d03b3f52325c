/*
 * Passes a body's settings, requests and life-cycle changes on to the physics world of its scene,
 * which keeps the simulated velocities. The component stores only the settings and looks the world
 * up again on each call. Without a world, velocities read as zero and forces or new velocities are
 * dropped, while settings and position still change on the component and its transform.
 */
#include "engine/physics/rigidbody.hpp"

#include "engine/core/object.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/scene/registry.hpp"

namespace engine {

const TypeRegistration<Rigidbody> registration("Rigidbody");

void Rigidbody::describe(TypeBuilder<Rigidbody>& type) {
    type.field("mass", &Rigidbody::mass)
        .field("use_gravity", &Rigidbody::use_gravity)
        .field("is_kinematic", &Rigidbody::is_kinematic)
        .field("freeze_rotation_x", &Rigidbody::freeze_rotation_x)
        .field("freeze_rotation_y", &Rigidbody::freeze_rotation_y)
        .field("freeze_rotation_z", &Rigidbody::freeze_rotation_z)
        .field("linear_damping", &Rigidbody::linear_damping)
        .field("angular_damping", &Rigidbody::angular_damping);
}

PhysicsWorld* Rigidbody::world() const { return physics_world(scene()); }

// A body that attaches inactive or disabled is not added here; on_activation_changed(true) does it
// later.
void Rigidbody::on_attach() {
    if (!active_and_enabled()) return;
    if (PhysicsWorld* w = world()) w->add_body(*this);
}

void Rigidbody::on_activation_changed(bool active) {
    PhysicsWorld* w = world();
    if (!w) return;
    if (active)
        w->add_body(*this);
    else
        w->remove_body(*this);
}

// Asks for removal whatever the active state, so remove_body must cope with a body that was never
// added.
void Rigidbody::on_detach() {
    if (PhysicsWorld* w = world()) w->remove_body(*this);
}

void Rigidbody::settings_changed() {
    if (PhysicsWorld* w = world()) w->body_settings_changed(*this);
}

// The flag picks the kind of velocity: false for linear, true for angular.
Vec3 Rigidbody::velocity() const {
    PhysicsWorld* w = world();
    return w ? w->body_velocity(*this, false) : Vec3(0.0f);
}

void Rigidbody::set_velocity(const Vec3& v) {
    if (PhysicsWorld* w = world()) w->set_body_velocity(*this, v, false);
}

Vec3 Rigidbody::angular_velocity() const {
    PhysicsWorld* w = world();
    return w ? w->body_velocity(*this, true) : Vec3(0.0f);
}

void Rigidbody::set_angular_velocity(const Vec3& v) {
    if (PhysicsWorld* w = world()) w->set_body_velocity(*this, v, true);
}

Vec3 Rigidbody::position() const { return transform().position(); }

void Rigidbody::set_position(const Vec3& p) {
    // teleport_body is given no position, so the transform has to hold the new one before the
    // call.
    transform().set_position(p);
    if (PhysicsWorld* w = world()) w->teleport_body(*this);
}

void Rigidbody::add_force(const Vec3& force, ForceMode mode) {
    if (PhysicsWorld* w = world()) w->add_body_force(*this, force, mode);
}

void Rigidbody::set_freeze_rotation(bool x, bool y, bool z) {
    // All three flags are written before the one notification, so the world hears of them as a
    // set.
    freeze_rotation_x = x;
    freeze_rotation_y = y;
    freeze_rotation_z = z;
    settings_changed();
}

void Rigidbody::set_use_gravity(bool on) {
    use_gravity = on;
    settings_changed();
}

void Rigidbody::set_kinematic(bool kinematic) {
    is_kinematic = kinematic;
    settings_changed();
}

void Rigidbody::set_mass(float m) {
    mass = m;
    settings_changed();
}

} // namespace engine
