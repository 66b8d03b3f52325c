#pragma once

#include "game/state/flag_registry.hpp"

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class Cameramid_follow_dumper {
public:
    static inline Flag<bool> change_cam{false};
};

} // namespace game
