#pragma once

#include "engine/core/object_ref.hpp"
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
        type.template field<engine::ObjectRef>("Target_bears_real", &FollowCamera::Target_bears_real)
            .template field<engine::ObjectRef>("camTransform", &FollowCamera::camTransform)
            .template field<engine::ObjectRef>("Target_gate1", &FollowCamera::Target_gate1)
            .template field<engine::ObjectRef>("Ground_fill", &FollowCamera::Ground_fill)
            .op("switch_turn_on", &FollowCamera::switch_turn_on);
    }

    engine::ObjectRef Target_bears_real;
    engine::ObjectRef camTransform;
    engine::ObjectRef Target_gate1;
    // The box under the level's ground, optional: the camera never looks
    // below its bottom.
    engine::ObjectRef Ground_fill;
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

    // The point to follow for the bear at `bear`: while it jumps or falls,
    // its height only once it has left a dead zone around the height
    // followed so far, so a hop does not bob the view.
    engine::Vec3 m_aim_at(const engine::Vec3& bear);
    // `camera` (a place the smoothing gave) held so that the bear stays in
    // view, however fast it rises or falls, and the view stays above the
    // bottom of the ground fill.
    engine::Vec3 m_keep_in_view(engine::Vec3 camera, const engine::Vec3& bear) const;

private:
    Flag<bool>& m_change_cam;
    float m_aim_y = 0.0f;
    float m_last_bear_y = 0.0f;
    float m_lowest_y;
};

} // namespace game
