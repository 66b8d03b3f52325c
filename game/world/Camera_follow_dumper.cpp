/*
 * Moves the camera in the late update, either after the bear or, while change_cam is up, toward
 * the viewpoint of the gate named by the shared gate number. Both paths smooth from this object's
 * own position, write to camTransform and use the same velocity, which neither clears when the
 * other takes over.
 */
#include "game/world/Camera_follow_dumper.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/scene_ref.hpp"

#include <string>

namespace game {

const engine::TypeRegistration<Camera_follow_dumper> registration("Camera_follow_dumper");

void Camera_follow_dumper::describe(engine::TypeBuilder<Camera_follow_dumper>& type) {
    FollowCamera::describe(type);
    type.field("Target_gate2", &Camera_follow_dumper::Target_gate2)
        .field("Target_gate3", &Camera_follow_dumper::Target_gate3)
        .field("Target_gate4", &Camera_follow_dumper::Target_gate4)
        .field("Target_gate5", &Camera_follow_dumper::Target_gate5);
}

void Camera_follow_dumper::late_update() {
    if (!camTransform) return;
    const float dt = engine().time().delta;
    if (change_cam)
        m_cut_away(dt);
    else
        m_follow_bear(dt);
}

void Camera_follow_dumper::m_follow_bear(float dt) {
    SmoothTime = 0.8f;
    if (!Target_bears_real) return;
    const engine::Vec3 bear = Target_bears_real->transform().position();
    const engine::Vec3 target = m_aim_at(bear) + Offset;
    engine::Transform& cam = camTransform->transform();
    cam.set_rotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    cam.set_position(
        m_keep_in_view(engine::smooth_damp(transform().position(), target, velocity, SmoothTime, dt), bear));
    cam.set_rotation(engine::slerp(transform().rotation(), cam.rotation(), SmoothTime * dt));
}

void Camera_follow_dumper::m_cut_away(float dt) {
    SmoothTime = 0.5f;
    // The range check keeps m_viewpoint's array index valid. A number outside it, such as the
    // initial 0, leaves the viewpoint chosen earlier in place.
    if (gate >= 1 && gate <= 5) {
        Target_temp = m_viewpoint(gate);
        rotasi = true;
    }
    // No viewpoint chosen yet (or its gate has none): the camera holds still.
    if (!Target_temp) return;
    const engine::Vec3 target = Target_temp->transform().position() + Offset;
    engine::Transform& cam = camTransform->transform();
    cam.set_position(engine::smooth_damp(transform().position(), target, velocity, SmoothTime, dt));
    // The turn is a fraction of the angle left: at 0.5 and a frame of 0.02 seconds it covers 0.01
    // of it, so it eases toward the viewpoint.
    if (rotasi)
        cam.set_rotation(engine::slerp(transform().rotation(), Target_temp->transform().rotation(), SmoothTime * dt));
}

engine::Object* Camera_follow_dumper::m_viewpoint(int number) {
    const engine::ObjectRef* const viewpoints[] = {&Target_gate1, &Target_gate2, &Target_gate3, &Target_gate4,
                                                   &Target_gate5};
    // Gates count from 1 and the array from 0, so gate 3 reads entry 2. The caller must pass 1 to
    // 5.
    const engine::ObjectRef& chosen = *viewpoints[number - 1];
    // Chosen every frame of a cut-away, so a missing one is named only once.
    bool& warned = m_warned_viewpoint[static_cast<std::size_t>(number - 1)];
    if (!chosen && !warned) {
        // Called only for its warning; the null is returned below and m_cut_away then holds still.
        has_ref(*this, chosen);
        warned = true;
    }
    return chosen.get();
}

} // namespace game
