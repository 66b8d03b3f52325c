/*
 * Adds the three movement scripts to the registry passed in, each under its class name, with the
 * fields and operations that are bound to strings.
 */
#include "game/game_types.hpp"

#include "engine/scene/registry.hpp"
#include "engine/ui/joystick.hpp"
#include "game/player/ThirdPersonCharacter.hpp"
#include "game/player/ThirdPersonInput.hpp"
#include "game/player/ThirdPersonUserControl.hpp"

namespace game {

// Each statement is one chain, so the fields and operations in it belong to the type named by its
// add. The string is separate from the member pointer: renaming a member in C++ does not rename
// the string.
void register_motor_types(engine::Registry& r) {
    // These pointers are taken from a free function, so the members must stay public, even those
    // with the m_ prefix that other scripts here give to private methods.
    r.add<ThirdPersonCharacter>("ThirdPersonCharacter")
        .field("m_MovingTurnSpeed", &ThirdPersonCharacter::m_MovingTurnSpeed)
        .field("m_StationaryTurnSpeed", &ThirdPersonCharacter::m_StationaryTurnSpeed)
        .field("m_JumpPower", &ThirdPersonCharacter::m_JumpPower)
        .field("m_GravityMultiplier", &ThirdPersonCharacter::m_GravityMultiplier)
        .field("m_MoveSpeedMultiplier", &ThirdPersonCharacter::m_MoveSpeedMultiplier)
        .field("m_AnimSpeedMultiplier", &ThirdPersonCharacter::m_AnimSpeedMultiplier)
        .field("m_GroundCheckDistance", &ThirdPersonCharacter::m_GroundCheckDistance)
        .op("presses_sword", &ThirdPersonCharacter::presses_sword)
        .op("release_sword", &ThirdPersonCharacter::release_sword)
        .op("to_crouch", &ThirdPersonCharacter::to_crouch);
    r.add<ThirdPersonUserControl>("ThirdPersonUserControl")
        .field("m_Jump", &ThirdPersonUserControl::m_Jump)
        .field("Hinput", &ThirdPersonUserControl::Hinput)
        .field("Vinput", &ThirdPersonUserControl::Vinput)
        .op("lompat", &ThirdPersonUserControl::lompat)
        .op("pressed_crouch", &ThirdPersonUserControl::pressed_crouch)
        .op("release_crouch", &ThirdPersonUserControl::release_crouch);
    r.add<ThirdPersonInput>("ThirdPersonInput").field("leftJoyStick", &ThirdPersonInput::leftJoyStick);
}

} // namespace game
