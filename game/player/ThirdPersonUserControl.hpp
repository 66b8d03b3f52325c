#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/script.hpp"

namespace engine {
class Transform;
}

namespace game {

class ThirdPersonCharacter;

// Gathers the player's requests (horizontal input, jump, crouch), turns them
// into a camera-relative move each physics step and hands it to the motor.
// Every jump request, from the on-screen control, a key or a pad, is
// limited by one counter.
class ThirdPersonUserControl final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<ThirdPersonUserControl>& type);

    bool m_Jump = false;
    float Hinput = 0.0f;
    // Nothing writes it; a scene may give it a fixed value.
    float Vinput = 0.0f;
    int jump_int = 0;
    bool crouch = false;

    void start() override;
    void update() override;
    void fixed_update() override;

    void lompat();
    engine::Routine zero_jump();
    void pressed_crouch();
    void release_crouch();

private:
    engine::ComponentRef<ThirdPersonCharacter> m_Character;
    engine::ComponentRef<engine::Transform> m_Cam;
    engine::Vec3 m_CamForward{0.0f};
    engine::Vec3 m_Move{0.0f};
};

} // namespace game
