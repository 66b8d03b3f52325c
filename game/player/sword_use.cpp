/*
 * Runs one sword swing: shows the first effect, requests the slash sound through a shared flag,
 * and starts timed routines for the remaining changes.
 */
#include "game/player/sword_use.hpp"

#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "game/player/select_char_ingame.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<sword_use> registration("sword_use");

void sword_use::describe(engine::TypeBuilder<sword_use>& type) {
    type.field("slash", &sword_use::slash)
        .field("slash2", &sword_use::slash2)
        .op("Particle_sword", &sword_use::Particle_sword);
}

void sword_use::Particle_sword() {
    set_shown(*this, slash, true);
    select_char_ingame::sword_slash = true;
    // The effects overlap: slash shows from 0 to 1.0 seconds and slash2 from 0.3 to 1.3, one
    // second each.
    start_routine(m_show_after(slash2, true, 0.3f));
    start_routine(m_show_after(slash, false, 1.0f));
    start_routine(m_show_after(slash2, false, 1.3f));
}

// Parameters are taken by value, so the routine keeps its own copies across the wait.
engine::Routine sword_use::m_show_after(engine::ObjectRef effect, bool shown, float seconds) {
    co_await engine::WaitSeconds{seconds};
    set_shown(*this, effect, shown);
}

} // namespace game
