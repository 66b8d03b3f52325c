#pragma once

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class spin_ads_button {
public:
    static inline bool spin_sudah = false;
    static inline int count_ads_int = 0;
};

} // namespace game
