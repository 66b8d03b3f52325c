/*
 * Adds the level select's scripts and the level's finish trigger to the registry passed in,
 * binding each quoted field name to a member pointer. The object references stay null until
 * something sets them through those names.
 */
#include "game/game_types.hpp"

#include "engine/scene/registry.hpp"
#include "engine/ui/button.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/collide_finish.hpp"
#include "game/flow/panel_level.hpp"

namespace game {

void register_level_select_types(engine::Registry& r) {
    r.add<Level>("Level")
        .field("button02", &Level::button02)
        .field("button03", &Level::button03)
        .field("button04", &Level::button04)
        .field("button05", &Level::button05)
        .field("button06", &Level::button06);
    r.add<panel_level>("panel_level").field("pan1", &panel_level::pan1).field("pan2", &panel_level::pan2);
    r.add<collide_finish>("collide_finish").field("button_next", &collide_finish::button_next);
}

} // namespace game
