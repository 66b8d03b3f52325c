#pragma once

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class googleplayscript {
public:
    static inline bool finish_lvl = false;
};

} // namespace game
