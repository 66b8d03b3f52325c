/*
 * Changes cameras through a timed routine: start looks up both listeners and silences the second,
 * switch_turn_on starts the wait, and delay then makes the change.
 */
#include "game/world/camera_change.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/sound/audio_listener.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<camera_change> registration("camera_change");

void camera_change::describe(engine::TypeBuilder<camera_change>& type) {
    type.field("cam1", &camera_change::cam1)
        .field("cam2", &camera_change::cam2)
        .op("switch_turn_on", &camera_change::switch_turn_on);
}

void camera_change::start() {
    if (has_ref(*this, cam1)) cam1_audiolistener = cam1->get<engine::AudioListener>();
    if (has_ref(*this, cam2)) cam2_audiolistener = cam2->get<engine::AudioListener>();
    // Off until the change, so the second camera does not listen alongside the first.
    if (has_ref(*this, cam2_audiolistener)) cam2_audiolistener->set_enabled(false);
}

void camera_change::switch_turn_on() { start_routine(delay(1)); }

engine::Routine camera_change::delay(int int_delay) {
    co_await engine::WaitSeconds{static_cast<float>(int_delay)};
    if (!has_ref(*this, cam2)) co_return;
    // The second camera comes on before the first goes off, so the change leaves no gap without a
    // view. A missing reference stops the routine where it stands, with the steps before it kept.
    cam2->set_active(true);
    if (!has_ref(*this, cam2_audiolistener)) co_return;
    cam2_audiolistener->set_enabled(true);
    if (!has_ref(*this, cam1_audiolistener)) co_return;
    cam1_audiolistener->set_enabled(false);
    if (!has_ref(*this, cam1)) co_return;
    cam1->set_active(false);
}

} // namespace game
