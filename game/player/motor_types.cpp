#include "game/game_types.hpp"

namespace game {

void register_motor_types(engine::Registry&) {}

} // namespace game
