/*
 * Writes one log line when an object tagged "Player" makes contact with this one; other tags are
 * ignored.
 */
#include "game/player/collide.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"

namespace game {

const engine::TypeRegistration<collide> registration("collide");

void collide::on_contact_enter(engine::Object& other) {
    if (other.compare_tag("Player")) engine().log().message("di kandang ayam");
}

} // namespace game
