#include "game/game_types.hpp"

namespace game {

void register_game_types(engine::Registry& registry) {
    register_flow_types(registry);
    register_level_select_types(registry);
    register_motor_types(registry);
    register_health_types(registry);
}

} // namespace game
