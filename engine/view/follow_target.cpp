/*
 * Moves an object towards a target plus an offset: start jumps straight there, then late_update
 * eases the rest.
 */
#include "engine/view/follow_target.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"

namespace engine {

const TypeRegistration<FollowTarget> registration("FollowTarget");

void FollowTarget::describe(TypeBuilder<FollowTarget>& type) {
    type.field("target", &FollowTarget::target)
        .field("offset", &FollowTarget::offset)
        .field("smooth_time", &FollowTarget::smooth_time)
        .field("look_height", &FollowTarget::look_height)
        .field("follow_z", &FollowTarget::follow_z);
}

// Needs a non-null target, which both callers check first. With the target at z 5 and an offset of
// -14 this gives -9, or the object's own z when follow_z is off.
Vec3 FollowTarget::goal() const {
    Vec3 g = target->transform().position() + offset;
    if (!follow_z) g.z = transform().position().z;
    return g;
}

void FollowTarget::start() {
    if (target) transform().set_position(goal());
}

void FollowTarget::late_update() {
    // A target switched off (the bear swapped for its ragdoll) holds the view where it was.
    if (!target || !target->active_in_hierarchy()) return;
    const float dt = engine().time().delta;
    // m_velocity carries the easing from frame to frame.
    transform().set_position(smooth_damp(transform().position(), goal(), m_velocity, smooth_time, dt));
    // Turns after moving, so it aims from the new position.
    if (look_height != 0.0f) transform().look_at(target->transform().position() + Vec3(0.0f, look_height, 0.0f));
}

} // namespace engine
