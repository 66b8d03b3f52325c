#pragma once

#include "game/state/flag_registry.hpp"

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class BuyingSystem {
public:
    static inline Flag<int> money{0};
    static inline Flag<bool> update{false};
    static inline Flag<bool> spincoins{false};
};

} // namespace game
