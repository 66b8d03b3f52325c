#pragma once

#include "engine/core/script.hpp"

namespace game {

class Bears_hideunhide final : public engine::Script {
public:
    // Shared game flags.
    static inline bool bears_death = false;
    static inline bool naik = false;
    static inline bool bears_climb = false;
};

} // namespace game
