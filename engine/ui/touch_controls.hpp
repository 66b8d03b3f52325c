#pragma once

#include "engine/core/script.hpp"

namespace engine {

// On the canvas of the on-screen controls: each control takes the player's
// touch-control size about its own pivot, and the canvas their opacity. While
// a keyboard or gamepad is in use the controls are hidden, yet stay where
// they are, so the keys still steer the joystick and the next touch finds
// them.
class TouchControls final : public Script {
public:
    void update() override;
};

} // namespace engine
