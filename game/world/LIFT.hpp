#pragma once

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class LIFT {
public:
    static inline bool player_onlift1 = false;
    static inline bool player_onlift2 = false;
    static inline bool finish_lift = false;
};

} // namespace game
