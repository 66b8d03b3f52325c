#pragma once

namespace game {

// Puts every shared game flag back to the value it has when the program starts.
void reset_game_flags();

} // namespace game
