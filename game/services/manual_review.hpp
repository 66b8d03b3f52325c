#pragma once

#include "game/state/flag_registry.hpp"

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class manual_review {
public:
    static inline Flag<bool> for_review{false};
    static inline Flag<bool> go_review{false};
};

} // namespace game
