#pragma once

#include "game/state/flag_registry.hpp"

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class spin_ads_button {
public:
    static inline Flag<bool> spin_sudah{false};
    static inline Flag<int> count_ads_int{0};
};

} // namespace game
