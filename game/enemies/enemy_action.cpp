/*
 * Raises the static enemy_script::bear_in when a Player-tagged object enters; the first
 * enemy_script to see it in update clears it.
 */
#include "game/enemies/enemy_action.hpp"

#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "game/enemies/enemy_script.hpp"

namespace game {

const engine::TypeRegistration<enemy_action> registration("enemy_action");

void enemy_action::on_trigger_enter(engine::Object& other) {
    if (other.compare_tag("Player")) enemy_script::bear_in = true;
}

} // namespace game
