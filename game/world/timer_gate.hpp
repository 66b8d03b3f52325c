#pragma once

#include "game/state/flag_registry.hpp"

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class timer_gate {
public:
    static inline Flag<bool> gate_timer{false};
};

} // namespace game
