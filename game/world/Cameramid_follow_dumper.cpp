#include "game/world/Cameramid_follow_dumper.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"

namespace game {

const engine::TypeRegistration<Cameramid_follow_dumper> registration("Cameramid_follow_dumper");

void Cameramid_follow_dumper::late_update() {
    SmoothTime = 0.5f;
    if (!camTransform) return;
    const float dt = engine().time().delta;
    engine::Transform& cam = camTransform->transform();
    if (!change_cam) {
        if (!Target_bears_real) return;
        const engine::Vec3 bear = Target_bears_real->transform().position();
        const engine::Vec3 target = m_aim_at(bear) + Offset;
        cam.set_position(
            m_keep_in_view(engine::smooth_damp(transform().position(), target, velocity, SmoothTime, dt), bear));
        transform().look_at(bear);
        return;
    }
    if (!Target_gate1) return;
    const engine::Vec3 viewpoint = Target_gate1->transform().position();
    const engine::Vec3 target = viewpoint + Offset;
    cam.set_position(engine::smooth_damp(transform().position(), target, velocity, SmoothTime, dt));
    // A second step in the same frame, from where the first one left it, so
    // this cut-away travels faster than the main camera's.
    cam.set_position(engine::smooth_damp(transform().position(), target, velocity, SmoothTime, dt));
    // Looking at the point just reached gives no direction when the camera
    // carries this script, so it faces the viewpoint instead: the cut-away
    // is there to show it.
    transform().look_at(viewpoint);
}

} // namespace game
