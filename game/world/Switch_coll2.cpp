#include "game/world/Switch_coll2.hpp"

#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<Switch_coll2> registration("Switch_coll2");

void Switch_coll2::describe(engine::TypeBuilder<Switch_coll2>& type) {
    type.field("button_switch", &Switch_coll2::button_switch);
}

void Switch_coll2::on_trigger_enter(engine::Object& other) {
    if (other.compare_tag("Player")) set_shown(*this, button_switch, "button_switch", true);
}

void Switch_coll2::on_trigger_exit(engine::Object& other) {
    if (other.compare_tag("Player")) set_shown(*this, button_switch, "button_switch", false);
}

} // namespace game
