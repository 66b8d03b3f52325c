#pragma once

#include "game/state/flag_registry.hpp"
#include "game/world/player_carrier.hpp"

namespace engine {
class Object;
}

namespace game {

// Carries the bear on the two flying rugs: the first flies out from the
// start end, the second back from the far end.
class parent_fly1 final : public PlayerCarrier {
public:
    static void describe(engine::TypeBuilder<parent_fly1>& type);

    // Shared game flags.
    static inline Flag<bool> player_ontrain{false};
    static inline Flag<bool> player_ontrain2{false};
    static inline Flag<bool> player_finishtrain{false};
    static inline Flag<bool> player_finishtrain2{false};

    parent_fly1() : PlayerCarrier(player_finishtrain) {}

    engine::Object* fly = nullptr;
    engine::Object* fly2 = nullptr;

    void start() override;
    void late_update() override;
};

} // namespace game
