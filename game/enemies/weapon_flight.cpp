/*
 * Advances a trap's weapon by one frame and reports arrival. It keeps no state of its own, so the
 * caller repeats the call each frame until it returns true.
 */
#include "game/enemies/weapon_flight.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object_ref.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

bool fly_weapon(const engine::Component& trap, const WeaponFlight& flight, const engine::ObjectRef& weapon,
                const engine::ObjectRef& target, const engine::ObjectRef& launch) {
    if (!has_ref(trap, weapon)) return false;
    weapon->set_active(true);
    if (!has_ref(trap, target)) return false;
    engine::Transform& w = weapon->transform();
    const float dt = trap.engine().time().delta;
    const engine::Vec3 goal = target->transform().position();
    // At 60 units per second a 0.02 s frame moves at most 1.2 units; stopping on the goal lets the
    // arrival test below succeed.
    w.set_position(engine::move_toward(w.position(), goal, flight.speed * dt));
    w.rotate_about_own_axis(flight.spin_axis, flight.spin_rate * dt);
    if (!engine::nearly_equal(w.position(), goal)) return false;
    if (!has_ref(trap, launch)) return false;
    w.set_position(launch->transform().position());
    weapon->set_active(false);
    return true;
}

} // namespace game
