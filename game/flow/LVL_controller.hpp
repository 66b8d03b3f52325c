#pragma once

#include "engine/core/script.hpp"

namespace game {

class LVL_controller final : public engine::Script {
public:
    // Shared game flags.
    static inline int scene_int = 0;
    static inline bool restart_level = false;
};

} // namespace game
