#pragma once

#include "engine/core/script.hpp"

namespace game {

class Level final : public engine::Script {
public:
    // Shared game flags.
    static inline int level_finish = 0;
};

} // namespace game
