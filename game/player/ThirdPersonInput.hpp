#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class Joystick;
}

namespace game {

class ThirdPersonUserControl;

// Turns the on-screen joystick into the horizontal input and records which
// way the player last pushed.
class ThirdPersonInput final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<ThirdPersonInput>& type);

    engine::ComponentRef<engine::Joystick> leftJoyStick;

    void start() override;
    void update() override;

private:
    engine::ComponentRef<ThirdPersonUserControl> control;
};

} // namespace game
