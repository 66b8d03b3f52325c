#pragma once

#include "game/state/flag_registry.hpp"
#include "game/world/player_carrier.hpp"

namespace engine {
class Object;
}

namespace game {

// Carries the bear on the train while its ride flag is up.
class parent_train final : public PlayerCarrier {
public:
    static void describe(engine::TypeBuilder<parent_train>& type);

    // Shared game flags.
    static inline Flag<bool> player_ontrain{false};
    static inline Flag<bool> player_finishtrain{false};
    static inline Flag<bool> switch_on{false};

    parent_train() : PlayerCarrier(player_finishtrain) {}

    engine::Object* train = nullptr;

    void start() override;
    void late_update() override;
};

} // namespace game
