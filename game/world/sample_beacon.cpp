/*
 * Lights a lamp in two steps: the op raises the shared flag, and the next update to see it shows
 * the lamp and logs the brightness.
 */
#include "game/world/sample_beacon.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/scene_ref.hpp"

#include <string>

namespace game {

const engine::TypeRegistration<sample_beacon> registration("sample_beacon");

void sample_beacon::describe(engine::TypeBuilder<sample_beacon>& type) {
    type.field("lamp", &sample_beacon::lamp)
        .field("brightness", &sample_beacon::brightness)
        .op("switch_on", &sample_beacon::switch_on);
}

void sample_beacon::update() {
    if (!lit) return;
    // Lowered first, so one request is handled once, by whichever beacon updates first.
    lit = false;
    set_shown(*this, lamp, "lamp", true);
    engine().log().message("beacon lit at " + std::to_string(brightness));
}

void sample_beacon::switch_on() { lit = true; }

} // namespace game
