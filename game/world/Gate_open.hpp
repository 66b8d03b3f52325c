#pragma once

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class Gate_open {
public:
    static inline int gate = 0;
    static inline bool gate_toopen = false;
    static inline bool gate_toclose = false;
};

} // namespace game
