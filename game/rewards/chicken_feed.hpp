#pragma once

#include "game/state/flag_registry.hpp"

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class chicken_feed {
public:
    static inline Flag<bool> klik_feed{false};
    static inline Flag<bool> buy_chicken_feed{false};
};

} // namespace game
