/*
 * Each Player entry starts a routine that raises `arrow` after its delay; ArrowTrap::update then
 * flies the weapon as k_flight says.
 */
#include "game/enemies/weapon_arrowscript.hpp"

#include "engine/core/object.hpp"

namespace game {

const engine::TypeRegistration<weapon_arrowscript> registration("weapon_arrowscript");

namespace {
constexpr WeaponFlight k_flight{70.0f, engine::k_up, 720.0f};
constexpr float k_delay = 2.0f;
} // namespace

weapon_arrowscript::weapon_arrowscript() : ArrowTrap(k_flight) {}

void weapon_arrowscript::on_trigger_enter(engine::Object& other) {
    if (other.compare_tag("Player")) start_routine(delay_start());
}

engine::Routine weapon_arrowscript::delay_start() {
    co_await engine::WaitSeconds{k_delay};
    // If a flight is already under way the flag is up, so this changes nothing.
    arrow = true;
}

} // namespace game
