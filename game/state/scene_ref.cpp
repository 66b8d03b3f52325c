/*
 * Gives scripts one null check for scene references: has_ref logs a warning and answers false, and
 * set_shown builds on it to skip the change.
 */
#include "game/state/scene_ref.hpp"

#include "engine/core/engine.hpp"

#include <string>

namespace game {

bool has_ref(const engine::Component& owner, const void* ref, std::string_view field) {
    if (ref) return true;
    // Logged on each call, so code that runs every frame has to limit its own calls.
    owner.engine().log().warning(owner.type_name() + " on \"" + owner.object().path() + "\": " + std::string(field) +
                                 " is not set");
    return false;
}

void set_shown(const engine::Component& owner, engine::Object* target, std::string_view field, bool shown) {
    if (has_ref(owner, target, field)) target->set_active(shown);
}

} // namespace game
