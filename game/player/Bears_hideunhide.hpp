#pragma once

#include "engine/core/script.hpp"
#include "game/state/flag_registry.hpp"

namespace engine {
class Object;
}

namespace game {

// The player's own script: swaps the character for its ragdoll when it dies.
class Bears_hideunhide final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<Bears_hideunhide>& type);

    // Shared game flags.
    static inline Flag<bool> bears_death{false};
    static inline Flag<bool> naik{false};
    static inline Flag<bool> bears_climb{false};

    engine::Object* bears_real = nullptr;
    engine::Object* bears_RAGDOLL = nullptr;

    void update() override;
};

} // namespace game
