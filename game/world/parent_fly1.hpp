#pragma once

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class parent_fly1 {
public:
    static inline bool player_ontrain = false;
    static inline bool player_ontrain2 = false;
    static inline bool player_finishtrain = false;
    static inline bool player_finishtrain2 = false;
};

} // namespace game
