/*
 * On a touch, raises the shared life_script::kena_hit if the other object is tagged Player, then
 * destroys its own object either way.
 */
#include "game/enemies/bullet_template.hpp"

#include "engine/core/scene.hpp"
#include "engine/scene/registry.hpp"
#include "game/player/life_script.hpp"

namespace game {

const engine::TypeRegistration<bullet_template> registration("bullet_template");

void bullet_template::m_touched(const engine::Object& other) {
    if (other.compare_tag("Player")) life_script::kena_hit = true;
    scene().destroy(object());
}

} // namespace game
