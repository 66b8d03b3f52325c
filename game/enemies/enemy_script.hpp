#pragma once

#include "game/state/flag_registry.hpp"

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class enemy_script {
public:
    static inline Flag<bool> bear_in{false};
    static inline Flag<int> pos_enemy_int{0};
    static inline Flag<bool> update_enemy_pos{false};
};

} // namespace game
