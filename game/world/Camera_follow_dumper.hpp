#pragma once

#include "engine/core/math.hpp"
#include "engine/core/script.hpp"
#include "game/state/flag_registry.hpp"

#include <array>

namespace engine {
class Object;
} // namespace engine

namespace game {

// The level's main camera: follows the bear from the offset it was placed at,
// and during a cut-away glides to the viewpoint of the gate pressed last and
// turns toward it. Meant to sit on the camera it moves.
class Camera_follow_dumper final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<Camera_follow_dumper>& type);

    // Number 1 to 5 of the gate whose switch was pressed last; kept across scenes.
    static inline Flag<int> gate{0};
    // Up during a cut-away.
    static inline Flag<bool> change_cam{false};

    engine::Object* Target_bears_real = nullptr;
    engine::Object* camTransform = nullptr;
    engine::Object* Target_gate1 = nullptr;
    engine::Object* Target_gate2 = nullptr;
    engine::Object* Target_gate3 = nullptr;
    engine::Object* Target_gate4 = nullptr;
    engine::Object* Target_gate5 = nullptr;
    // Camera minus bear, measured once at start; used for the viewpoints too.
    engine::Vec3 Offset{0.0f};
    float SmoothTime = 0.5f;

    void start() override;
    void late_update() override;

    void switch_turn_on();
    engine::Routine delay(int int_delay);
    engine::Routine delay_return(int int_delay);

private:
    void m_follow_bear(float dt);
    void m_cut_away(float dt);
    engine::Object* m_viewpoint(int number);

    engine::Object* Target_temp = nullptr;
    // One damping state for both modes, so a return glides from the speed it had.
    engine::Vec3 velocity{0.0f};
    bool rotasi = false;
    std::array<bool, 5> m_warned_viewpoint{};
};

} // namespace game
