#include "game/enemies/gunfire_zone.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "game/enemies/bullet_enemy.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<gunfire_zone> registration("gunfire_zone");

void gunfire_zone::describe(engine::TypeBuilder<gunfire_zone>& type) { type.field("gunfire", &gunfire_zone::gunfire); }

void gunfire_zone::start() { m_hold_fire(false); }

// Only the bear counts: its own bullets crossing the zone would otherwise
// switch the gun on and fill the log.
void gunfire_zone::on_trigger_enter(engine::Object& other) {
    if (!other.compare_tag("Player")) return;
    engine().log().message("start");
    m_hold_fire(true);
}

void gunfire_zone::on_trigger_exit(engine::Object& other) {
    if (!other.compare_tag("Player")) return;
    engine().log().message("stop");
    m_hold_fire(false);
}

void gunfire_zone::m_hold_fire(bool firing) {
    if (has_ref(*this, gunfire)) gunfire->set_enabled(firing);
}

} // namespace game
