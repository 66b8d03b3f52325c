#include "game/game_types.hpp"

namespace game {

void register_health_types(engine::Registry&) {}

} // namespace game
