#include "game/state/game_flags.hpp"

#include "game/state/flag_registry.hpp"

namespace game {

void reset_game_flags() { FlagRegistry::reset_all(); }

} // namespace game
