/*
 * Shows `button_switch` when an object tagged "Player" enters the trigger and hides it on exit;
 * other objects change nothing.
 */
#include "game/world/switch_volume.hpp"

#include "engine/core/object.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

void SwitchVolume::on_trigger_enter(engine::Object& other) {
    if (other.compare_tag("Player")) set_shown(*this, button_switch, true);
}

void SwitchVolume::on_trigger_exit(engine::Object& other) {
    if (other.compare_tag("Player")) set_shown(*this, button_switch, false);
}

} // namespace game
