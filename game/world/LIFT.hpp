#pragma once

#include "game/state/flag_registry.hpp"

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class LIFT {
public:
    static inline Flag<bool> player_onlift1{false};
    static inline Flag<bool> player_onlift2{false};
    static inline Flag<bool> finish_lift{false};
};

} // namespace game
