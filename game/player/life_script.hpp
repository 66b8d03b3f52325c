#pragma once

#include "engine/core/script.hpp"

namespace game {

class life_script final : public engine::Script {
public:
    // Shared game flags.
    static inline int Health_int = 0;
    static inline int medic_int = 0;
    static inline bool kena_hit = false;
    static inline bool kena_fire = false;
    static inline bool klik_watchads = false;
    static inline bool klik_medic = false;
    static inline bool add_medic = false;
};

} // namespace game
