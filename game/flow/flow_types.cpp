#include "game/game_types.hpp"

namespace game {

void register_flow_types(engine::Registry&) {}

} // namespace game
