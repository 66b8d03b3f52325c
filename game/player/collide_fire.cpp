#include "game/player/collide_fire.hpp"

#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "game/player/life_script.hpp"

namespace game {

const engine::TypeRegistration<collide_fire> registration("collide_fire");

// Flames may be a trigger volume or a solid block; both burn.
void collide_fire::on_trigger_enter(engine::Object& other) { m_touched(other); }

void collide_fire::on_contact_enter(engine::Object& other) { m_touched(other); }

void collide_fire::m_touched(const engine::Object& other) {
    if (other.compare_tag("Player")) life_script::kena_fire = true;
}

} // namespace game
