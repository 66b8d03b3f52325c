/*
 * Logs "hore" each time an object whose name is exactly "Player" begins contact with this one.
 */
#include "game/player/LVL_01.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"

namespace game {

const engine::TypeRegistration<LVL_01> registration("LVL_01");

void LVL_01::on_contact_enter(engine::Object& other) {
    if (other.name() == "Player") engine().log().message("hore");
}

} // namespace game
