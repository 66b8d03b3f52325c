#include "engine/physics/colliders.hpp"

#include "engine/core/object.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

void Collider::on_attach() {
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

void CapsuleCollider::set_radius(float r) {
    radius = r;
    shape_changed();
}

} // namespace engine
