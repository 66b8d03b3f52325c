/*
 * Shows a trap's weapon, moves and spins it by one frame, and returns true only when it has
 * reached the target and been put back, hidden, at its launch point.
 */
#include "game/enemies/weapon_flight.hpp"

#include "engine/core/engine.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

bool fly_weapon(const engine::Component& trap, const WeaponFlight& flight, TrapRef weapon, TrapRef target,
                TrapRef launch) {
    if (!has_ref(trap, weapon.object, weapon.field)) return false;
    weapon.object->set_active(true);
    if (!has_ref(trap, target.object, target.field)) return false;
    engine::Transform& w = weapon.object->transform();
    const float dt = trap.engine().time().delta;
    const engine::Vec3 goal = target.object->transform().position();
    // At speed 70 a frame of 0.02 seconds allows a step of 1.4.
    w.set_position(engine::move_toward(w.position(), goal, flight.speed * dt));
    w.rotate_about_own_axis(flight.spin_axis, flight.spin_rate * dt);
    if (!engine::nearly_equal(w.position(), goal)) return false;
    // Without a launch point the weapon stays shown at the goal and the caller never hears of an
    // arrival.
    if (!has_ref(trap, launch.object, launch.field)) return false;
    w.set_position(launch.object->transform().position());
    weapon.object->set_active(false);
    return true;
}

} // namespace game
