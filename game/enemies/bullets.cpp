/*
 * Destroys its own object on a touch, without looking at what it met.
 */
#include "game/enemies/bullets.hpp"

#include "engine/core/scene.hpp"
#include "engine/scene/registry.hpp"

namespace game {

const engine::TypeRegistration<bullets> registration("bullets");

void bullets::m_touched(const engine::Object& /*other*/) { scene().destroy(object()); }

} // namespace game
