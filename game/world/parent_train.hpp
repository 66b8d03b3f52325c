#pragma once

#include "engine/core/script.hpp"
#include "game/state/flag_registry.hpp"

namespace engine {
class Object;
}

namespace game {

// Carries the bear on the train while its ride flag is up.
class parent_train final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<parent_train>& type);

    // Shared game flags.
    static inline Flag<bool> player_ontrain{false};
    static inline Flag<bool> player_finishtrain{false};
    static inline Flag<bool> switch_on{false};

    engine::Object* player = nullptr;
    engine::Object* train = nullptr;

    void start() override;
    void late_update() override;

    void SetParent(engine::Object* newParent);
    void DetachFromParent();
};

} // namespace game
