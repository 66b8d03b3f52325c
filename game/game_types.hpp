#pragma once

namespace engine {
class Registry;
}

namespace game {

// Every game script, by the name scene files use.
void register_game_types(engine::Registry& registry);

// One list per area, each kept next to its scripts.
void register_flow_types(engine::Registry& registry);
void register_level_select_types(engine::Registry& registry);
void register_motor_types(engine::Registry& registry);
void register_health_types(engine::Registry& registry);

} // namespace game
