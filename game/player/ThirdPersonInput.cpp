/*
 * Each update copies the joystick's sideways push into the ThirdPersonUserControl on the same
 * object, whose fixed_update turns it into a move, and records the side of that push in the shared
 * flag kanan.
 */
#include "game/player/ThirdPersonInput.hpp"

#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "engine/ui/joystick.hpp"
#include "game/player/ThirdPersonCharacter.hpp"
#include "game/player/ThirdPersonUserControl.hpp"

namespace game {

const engine::TypeRegistration<ThirdPersonInput> registration("ThirdPersonInput");

void ThirdPersonInput::describe(engine::TypeBuilder<ThirdPersonInput>& type) {
    type.field("leftJoyStick", &ThirdPersonInput::leftJoyStick);
}

void ThirdPersonInput::start() { control = object().get<ThirdPersonUserControl>(); }

void ThirdPersonInput::update() {
    if (!leftJoyStick || !control) return;
    // Only the horizontal push is used: the character lives in a plane.
    control->Hinput = leftJoyStick->direction().x;
    // A centred stick reads 0 and matches neither branch, so kanan keeps the last side pushed.
    if (control->Hinput < 0.0f)
        ThirdPersonCharacter::kanan = false;
    else if (control->Hinput > 0.0f)
        ThirdPersonCharacter::kanan = true;
}

} // namespace game
