#pragma once

#include "game/state/flag_registry.hpp"

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class ResourceTracker {
public:
    static inline Flag<int> valuemoney{0};
};

} // namespace game
