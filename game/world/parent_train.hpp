#pragma once

#include "game/state/flag_registry.hpp"

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class parent_train {
public:
    static inline Flag<bool> player_ontrain{false};
    static inline Flag<bool> player_finishtrain{false};
    static inline Flag<bool> switch_on{false};
};

} // namespace game
