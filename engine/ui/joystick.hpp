#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

// The on-screen joystick: a fixed base and a knob dragged by mouse or finger.
// Keyboard and gamepad drive it too.
class Joystick final : public Component {
public:
    static void describe(TypeBuilder<Joystick>& type);

    float dead_zone = 0.1f;
    // Knob travel in reference pixels.
    float range = 80.0f;

    Vec2 direction() const { return m_direction; }
    // Components clamped to [-1, 1]; inside the dead zone it reads as 0.
    void set_direction(Vec2 d);

private:
    Vec2 m_direction{0.0f};
};

} // namespace engine
