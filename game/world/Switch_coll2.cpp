/*
 * Registers a switch volume whose behaviour comes entirely from its base.
 */
#include "game/world/Switch_coll2.hpp"

#include "engine/scene/registry.hpp"

namespace game {

const engine::TypeRegistration<Switch_coll2> registration("Switch_coll2");

} // namespace game
