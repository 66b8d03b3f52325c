#pragma once

#include "engine/core/script.hpp"
#include "game/state/flag_registry.hpp"

namespace engine {
class Object;
}

namespace game {

// Carries the bear and the camera on the ship while its ride flag is up.
class parent_ship final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<parent_ship>& type);

    // Shared game flags.
    static inline Flag<bool> player_onship{false};
    static inline Flag<bool> player_finishtrain{false};
    static inline Flag<bool> switch_on{false};

    engine::Object* player = nullptr;
    engine::Object* cam = nullptr;
    engine::Object* ship = nullptr;
    engine::Object* text_off = nullptr;
    engine::Object* finish_void = nullptr;

    void start() override;
    void late_update() override;

    void SetParent(engine::Object* newParent);
    void DetachFromParent();
};

} // namespace game
