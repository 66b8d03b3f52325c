#pragma once

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class BuyingSystem {
public:
    static inline int money = 0;
    static inline bool update = false;
    static inline bool spincoins = false;
};

} // namespace game
