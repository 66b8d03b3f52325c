/*
 * Hides the rating button at start, then shows it again if the saved counter equals the threshold.
 */
#include "game/services/rateus_button.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/saved_keys.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<rateus_button> registration("rateus_button");

void rateus_button::describe(engine::TypeBuilder<rateus_button>& type) {
    type.field("button_rate", &rateus_button::button_rate);
}

void rateus_button::start() {
    set_shown(*this, button_rate, false);
    count_exit = read(engine().store(), keys::exit);
    // An exact match, not a minimum: a stored 5 or 7 leaves the button hidden.
    if (count_exit == k_exit_for_rating) set_shown(*this, button_rate, true);
}

} // namespace game
