#pragma once

#include "engine/core/script.hpp"

namespace engine {
class Object;
}

namespace game {

// The player's own script: swaps the character for its ragdoll when it dies.
class Bears_hideunhide final : public engine::Script {
public:
    // Shared game flags.
    static inline bool bears_death = false;
    static inline bool naik = false;
    static inline bool bears_climb = false;

    engine::Object* bears_real = nullptr;
    engine::Object* bears_RAGDOLL = nullptr;

    void update() override;
};

} // namespace game
