#pragma once

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class select_char_ingame {
public:
    static inline bool select_char = false;
    static inline bool sword_slash = false;
};

} // namespace game
