#pragma once

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class parent_ship {
public:
    static inline bool player_onship = false;
    static inline bool player_finishtrain = false;
    static inline bool switch_on = false;
};

} // namespace game
