#pragma once

#include "game/state/flag_registry.hpp"

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class player_audio {
public:
    static inline Flag<bool> on_victory{false};
    static inline Flag<bool> on_getfish{false};
    static inline Flag<bool> on_player_gethit{false};
    static inline Flag<bool> on_wrongklik{false};
    static inline Flag<bool> on_playerdie{false};
    static inline Flag<bool> on_coinflow{false};
    static inline Flag<bool> on_axedrop{false};
    static inline Flag<bool> on_shield{false};
};

} // namespace game
