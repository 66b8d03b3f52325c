/*
 * Raises both climb flags on Bears_hideunhide when this trigger meets an object tagged "grab";
 * other tags change nothing, and the flags are not lowered here.
 */
#include "game/player/collide_grab.hpp"

#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "game/player/Bears_hideunhide.hpp"

namespace game {

const engine::TypeRegistration<collide_grab> registration("collide_grab");

void collide_grab::on_trigger_enter(engine::Object& other) {
    if (!other.compare_tag("grab")) return;
    Bears_hideunhide::bears_climb = true;
    Bears_hideunhide::naik = true;
}

} // namespace game
