/*
 * Turns a button press into two timed routines that talk to the camera and the gates through
 * static flags. One raises the cut-away flag and signals the gate, the other lowers the cut-away
 * flag again. The gate number reaches the first routine through switch_int.
 */
#include "game/world/Switch_coll.hpp"

#include "engine/scene/registry.hpp"
#include "game/world/Camera_follow_dumper.hpp"
#include "game/world/Gate_open.hpp"

namespace game {

const engine::TypeRegistration<Switch_coll> registration("Switch_coll");

void Switch_coll::describe(engine::TypeBuilder<Switch_coll>& type) {
    SwitchVolume::describe(type);
    type.op("switch1_button", &Switch_coll::switch1_button)
        .op("switch2_button", &Switch_coll::switch2_button)
        .op("switch3_button", &Switch_coll::switch3_button)
        .op("switch4_button", &Switch_coll::switch4_button)
        .op("switch5_button", &Switch_coll::switch5_button);
}

void Switch_coll::m_press(int number) {
    Camera_follow_dumper::gate = number;
    start_routine(delay(1));
    start_routine(delay_return(4));
    // Can be set after the routines start, because delay reads it only once its wait is over.
    switch_int = number;
}

engine::Routine Switch_coll::delay(int int_delay) {
    co_await engine::WaitSeconds{static_cast<float>(int_delay)};
    Camera_follow_dumper::change_cam = true;
    // Only 1 to 5 name a gate; at the initial 0 the camera cuts away but no gate is signalled.
    if (switch_int < 1 || switch_int > 5) co_return;
    Gate_open::gate = switch_int;
    Gate_open::gate_toopen = true;
}

engine::Routine Switch_coll::delay_return(int int_delay) {
    co_await engine::WaitSeconds{static_cast<float>(int_delay)};
    Camera_follow_dumper::change_cam = false;
}

} // namespace game
