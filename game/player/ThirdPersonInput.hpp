#pragma once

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

    engine::Joystick* leftJoyStick = nullptr;

    void start() override;
    void update() override;

private:
    ThirdPersonUserControl* control = nullptr;
};

} // namespace game
