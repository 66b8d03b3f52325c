#pragma once

#include "engine/core/math.hpp"
#include "engine/core/script.hpp"
#include "game/state/flag_registry.hpp"

namespace engine {
class Object;
} // namespace engine

namespace game {

// A second follow camera that keeps the bear in its sights, with one gate
// viewpoint for its own cut-away. Meant to sit on the camera it moves.
class Cameramid_follow_dumper final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<Cameramid_follow_dumper>& type);

    // Up during this camera's cut-away.
    static inline Flag<bool> change_cam{false};

    engine::Object* Target_bears_real = nullptr;
    engine::Object* camTransform = nullptr;
    engine::Object* Target_gate1 = nullptr;
    engine::Vec3 Offset{0.0f};
    float SmoothTime = 0.5f;

    void start() override;
    void late_update() override;

    void switch_turn_on();
    engine::Routine delay(int int_delay);
    engine::Routine delay_return(int int_delay);

private:
    engine::Vec3 velocity{0.0f};
};

} // namespace game
