/*
 * Raises the shared life_script::kena_hit when the object touched is tagged Player, and leaves its
 * own object in place for later touches.
 */
#include "game/enemies/bullet_template_trisula.hpp"

#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "game/player/life_script.hpp"

namespace game {

const engine::TypeRegistration<bullet_template_trisula> registration("bullet_template_trisula");

void bullet_template_trisula::m_touched(const engine::Object& other) {
    if (other.compare_tag("Player")) life_script::kena_hit = true;
}

} // namespace game
