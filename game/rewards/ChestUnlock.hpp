#pragma once

#include "game/state/flag_registry.hpp"

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class ChestUnlock {
public:
    static inline Flag<bool> update_coins_drone{false};
};

} // namespace game
