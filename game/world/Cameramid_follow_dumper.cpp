#include "game/world/Cameramid_follow_dumper.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "game/world/follow_camera.hpp"

namespace game {

const engine::TypeRegistration<Cameramid_follow_dumper> registration("Cameramid_follow_dumper");

void Cameramid_follow_dumper::describe(engine::TypeBuilder<Cameramid_follow_dumper>& type) {
    type.field("Target_bears_real", &Cameramid_follow_dumper::Target_bears_real)
        .field("camTransform", &Cameramid_follow_dumper::camTransform)
        .field("Target_gate1", &Cameramid_follow_dumper::Target_gate1)
        .op("switch_turn_on", &Cameramid_follow_dumper::switch_turn_on);
}

void Cameramid_follow_dumper::start() {
    measure_offset(*this, Target_bears_real, camTransform, Offset);
    change_cam = false;
}

void Cameramid_follow_dumper::late_update() {
    SmoothTime = 0.5f;
    if (!camTransform) return;
    const float dt = engine().time().delta;
    engine::Transform& cam = camTransform->transform();
    if (!change_cam) {
        if (!Target_bears_real) return;
        const engine::Vec3 bear = Target_bears_real->transform().position();
        cam.set_position(engine::smooth_damp(transform().position(), bear + Offset, velocity, SmoothTime, dt));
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

void Cameramid_follow_dumper::switch_turn_on() {
    start_routine(delay(1));
    start_routine(delay_return(3));
}

engine::Routine Cameramid_follow_dumper::delay(int int_delay) {
    co_await engine::WaitSeconds{static_cast<float>(int_delay)};
    change_cam = true;
}

engine::Routine Cameramid_follow_dumper::delay_return(int int_delay) {
    co_await engine::WaitSeconds{static_cast<float>(int_delay)};
    change_cam = false;
}

} // namespace game
