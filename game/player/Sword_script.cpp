/*
 * Shows the sword according to the saved purchase and times its attack. start sets the resting
 * state, and each use_sword launches two independent routines, one bringing out the hit volume and
 * one putting the resting sword back.
 */
#include "game/player/Sword_script.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/saved_keys.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<Sword_script> registration("Sword_script");

void Sword_script::describe(engine::TypeBuilder<Sword_script>& type) {
    type.field("sword_hit", &Sword_script::sword_hit)
        .field("sword_still", &Sword_script::sword_still)
        .field("button_sword", &Sword_script::button_sword)
        .op("use_sword", &Sword_script::use_sword);
}

void Sword_script::start() {
    sword_int = load_or_create(engine().store(), keys::sword);
    // Exactly 1 counts as owned; another value hides both the button and the sword.
    const bool owned = sword_int == 1;
    set_shown(*this, button_sword, owned);
    set_shown(*this, sword_still, owned);
    set_shown(*this, sword_hit, false);
}

// Uses at 0 and 0.3 seconds show the hit volume at 0.2, and the first use's rest hides it at 0.7,
// before the second's at 1.0.
void Sword_script::use_sword() {
    start_routine(m_strike_after(0.2f));
    start_routine(m_rest_after(0.7f));
}

engine::Routine Sword_script::m_strike_after(float seconds) {
    co_await engine::WaitSeconds{seconds};
    set_shown(*this, sword_hit, true);
    set_shown(*this, sword_still, false);
}

engine::Routine Sword_script::m_rest_after(float seconds) {
    co_await engine::WaitSeconds{seconds};
    set_shown(*this, sword_hit, false);
    set_shown(*this, sword_still, true);
}

} // namespace game
