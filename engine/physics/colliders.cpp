/*
 * Describes the three collider shapes to the type registry and tells the scene's physics world
 * when a collider joins, leaves or changes. The lifecycle hooks add and remove it; the setters
 * store a value and then call shape_changed. Without a physics world the hooks do nothing, and the
 * setters still store their value.
 */
#include "engine/physics/colliders.hpp"

#include "engine/core/object.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/scene/registry.hpp"

namespace engine {

const TypeRegistration<BoxCollider> box_registration("BoxCollider");
const TypeRegistration<SphereCollider> sphere_registration("SphereCollider");
const TypeRegistration<CapsuleCollider> capsule_registration("CapsuleCollider");

namespace {
// Adds the fields all shapes share and returns the builder, so each describe can chain its own
// after them.
template <class T>
TypeBuilder<T>& describe_collider(TypeBuilder<T>& type) {
    // Named with their types: the members belong to Collider, not to T.
    return type.template field<bool>("is_trigger", &T::is_trigger)
        .template field<Vec3>("center", &T::center)
        .template field<float>("friction", &T::friction)
        .template field<bool>("swept", &T::swept);
}
} // namespace

void BoxCollider::describe(TypeBuilder<BoxCollider>& type) {
    describe_collider(type).field("size", &BoxCollider::size);
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& type) {
    describe_collider(type).field("radius", &SphereCollider::radius);
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& type) {
    describe_collider(type).field("height", &CapsuleCollider::height).field("radius", &CapsuleCollider::radius);
}

void Collider::on_attach() {
    // A collider attached while inactive is left out here; on_activation_changed adds it once it
    // becomes active.
    if (!active_and_enabled()) return;
    if (PhysicsWorld* w = physics_world(scene())) w->add_collider(*this);
}

void Collider::on_activation_changed(bool active) {
    PhysicsWorld* w = physics_world(scene());
    if (!w) return;
    if (active)
        w->add_collider(*this);
    else
        w->remove_collider(*this);
}

void Collider::on_detach() {
    if (PhysicsWorld* w = physics_world(scene())) w->remove_collider(*this);
}

// Call it after the field is written, since the shape is read back from the collider's own fields.
void Collider::shape_changed() {
    if (PhysicsWorld* w = physics_world(scene())) w->collider_changed(*this);
}

void Collider::set_trigger(bool trigger) {
    is_trigger = trigger;
    shape_changed();
}

void Collider::set_center(const Vec3& c) {
    center = c;
    shape_changed();
}

void BoxCollider::set_size(const Vec3& s) {
    size = s;
    shape_changed();
}

void SphereCollider::set_radius(float r) {
    radius = r;
    shape_changed();
}

void CapsuleCollider::set_height(float h) {
    height = h;
    shape_changed();
}

// With center.y 0.5, height 2 and a Y scale of 2, the top is (0.5 + 1) * 2 = 3 units above the
// origin.
float CapsuleCollider::top_above_origin() const { return (center.y + height * 0.5f) * transform().lossy_scale().y; }

void CapsuleCollider::set_radius(float r) {
    radius = r;
    shape_changed();
}

} // namespace engine
