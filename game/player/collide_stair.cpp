#include "game/player/collide_stair.hpp"

#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<collide_stair> registration("collide_stair");

void collide_stair::describe(engine::TypeBuilder<collide_stair>& type) {
    type.field("button_up", &collide_stair::button_up);
}

void collide_stair::on_trigger_enter(engine::Object& other) {
    if (other.compare_tag("stair")) set_shown(*this, button_up, true);
}

void collide_stair::on_trigger_exit(engine::Object& other) {
    if (other.compare_tag("stair")) set_shown(*this, button_up, false);
}

// Hidden at the start, and whenever the character comes back into play: a
// character that was hidden (the stairs double took over) had no exit from
// the volume it stood in, and a stair around it now reports a fresh enter.
// A level without stairs has no up control to hide.
void collide_stair::on_enable() {
    if (button_up) button_up->set_active(false);
}

} // namespace game
