#pragma once

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class DailyRewardsInterface {
public:
    static inline int coins_unit = 0;
};

} // namespace game
