#pragma once

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class player_audio {
public:
    static inline bool on_victory = false;
    static inline bool on_getfish = false;
    static inline bool on_player_gethit = false;
    static inline bool on_wrongklik = false;
    static inline bool on_playerdie = false;
    static inline bool on_coinflow = false;
    static inline bool on_axedrop = false;
    static inline bool on_shield = false;
};

} // namespace game
