#pragma once

#include "game/state/flag_registry.hpp"

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class select_char_ingame {
public:
    static inline Flag<bool> select_char{false};
    static inline Flag<bool> sword_slash{false};
};

} // namespace game
