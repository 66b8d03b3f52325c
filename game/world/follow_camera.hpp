#pragma once

#include "engine/core/math.hpp"
#include "engine/core/script.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/flag_registry.hpp"

namespace engine {
class Object;
} // namespace engine

namespace game {

// What the follow cameras share: the bear and the camera they move, the
// offset taken at start, the first gate's viewpoint, and a switch's timed
// cut-away on the camera's own flag. How each follows and cuts away is its
// own late update.
class FollowCamera : public engine::Script {
public:
    template <class T>
    static void describe(engine::TypeBuilder<T>& type) {
        type.template field<engine::Object*>("Target_bears_real", &FollowCamera::Target_bears_real)
            .template field<engine::Object*>("camTransform", &FollowCamera::camTransform)
            .template field<engine::Object*>("Target_gate1", &FollowCamera::Target_gate1)
            .op("switch_turn_on", &FollowCamera::switch_turn_on);
    }

    engine::Object* Target_bears_real = nullptr;
    engine::Object* camTransform = nullptr;
    engine::Object* Target_gate1 = nullptr;
    // Camera minus bear, measured once at start; used for the viewpoints too.
    engine::Vec3 Offset{0.0f};
    float SmoothTime = 0.5f;

    void start() override;

    void switch_turn_on();
    engine::Routine delay(int int_delay);
    engine::Routine delay_return(int int_delay);

protected:
    explicit FollowCamera(Flag<bool>& change_cam) : m_change_cam(change_cam) {}

    // One damping state for both modes, so a return glides from the speed it had.
    engine::Vec3 velocity{0.0f};

private:
    Flag<bool>& m_change_cam;
};

} // namespace game
