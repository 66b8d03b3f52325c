#pragma once

#include "engine/core/math.hpp"

namespace engine {
class Component;
class ObjectRef;
} // namespace engine

namespace game {

// How a trap's weapon flies: straight at its target at a fixed speed,
// spinning about one of its own axes.
struct WeaponFlight {
    float speed;            // units per second
    engine::Vec3 spin_axis; // in the weapon's own frame
    float spin_rate;        // degrees per second
};

// One frame of the flight of `trap`'s weapon: shown, moved at most
// speed x frame time toward the target (so never past it), spun. True when
// it arrived this frame; it is then back at the launch point and hidden. A
// missing reference ends the step there, as no arrival.
bool fly_weapon(const engine::Component& trap, const WeaponFlight& flight, const engine::ObjectRef& weapon,
                const engine::ObjectRef& target, const engine::ObjectRef& launch);

} // namespace game
