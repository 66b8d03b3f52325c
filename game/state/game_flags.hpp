#pragma once

#include <string>

namespace game {

// Puts every shared game flag back to the value it has when the program starts.
void reset_game_flags();

// The map of every shared game flag, by name, as docs/flags.md holds it.
std::string flag_map_markdown();

} // namespace game
