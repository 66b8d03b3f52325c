#pragma once

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class ChestUnlock {
public:
    static inline bool update_coins_drone = false;
};

} // namespace game
