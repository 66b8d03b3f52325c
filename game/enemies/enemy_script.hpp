#pragma once

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class enemy_script {
public:
    static inline bool bear_in = false;
    static inline int pos_enemy_int = 0;
    static inline bool update_enemy_pos = false;
};

} // namespace game
