#include "game/game_types.hpp"

namespace game {

void register_level_select_types(engine::Registry&) {}

} // namespace game
