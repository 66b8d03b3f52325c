#include "game/player/collide_death.hpp"

#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "game/flow/LVL_controller.hpp"
#include "game/player/Bears_hideunhide.hpp"

namespace game {

const engine::TypeRegistration<collide_death> registration("collide_death");

// A pit floor may be a trigger volume or a solid block; both kill.
void collide_death::on_trigger_enter(engine::Object& other) { m_touched(other); }

void collide_death::on_contact_enter(engine::Object& other) { m_touched(other); }

void collide_death::m_touched(const engine::Object& other) {
    if (!other.compare_tag("Player")) return;
    Bears_hideunhide::bears_death = true;
    start_routine(m_restart_later());
}

engine::Routine collide_death::m_restart_later() {
    // Long enough to see the fall.
    co_await engine::WaitSeconds{1.0f};
    LVL_controller::restart_level = true;
}

} // namespace game
