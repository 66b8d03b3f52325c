/*
 * Exposes the joystick's settings as fields and limits the direction it is given.
 */
#include "engine/ui/joystick.hpp"

#include "engine/scene/registry.hpp"

namespace engine {

const TypeRegistration<Joystick> registration("Joystick");

void Joystick::describe(TypeBuilder<Joystick>& type) {
    type.field("dead_zone", &Joystick::dead_zone).field("range", &Joystick::range);
}

void Joystick::set_direction(Vec2 d) {
    d = glm::clamp(d, Vec2(-1.0f), Vec2(1.0f));
    // Tested after clamping, on the length, so small diagonals count too.
    if (glm::length(d) < dead_zone) d = Vec2(0.0f);
    m_direction = d;
}

} // namespace engine
