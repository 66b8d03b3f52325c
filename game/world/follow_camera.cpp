#include "game/world/follow_camera.hpp"

#include "engine/core/object.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

void FollowCamera::start() {
    // An unset reference is named once, here, and the offset keeps its value.
    const bool has_bear = has_ref(*this, Target_bears_real, "Target_bears_real");
    const bool has_cam = has_ref(*this, camTransform, "camTransform");
    if (has_bear && has_cam) Offset = camTransform->transform().position() - Target_bears_real->transform().position();
    // A scene left in the middle of a cut-away must not start in one.
    m_change_cam = false;
}

void FollowCamera::switch_turn_on() {
    start_routine(delay(1));
    start_routine(delay_return(3));
}

engine::Routine FollowCamera::delay(int int_delay) {
    co_await engine::WaitSeconds{static_cast<float>(int_delay)};
    m_change_cam = true;
}

engine::Routine FollowCamera::delay_return(int int_delay) {
    co_await engine::WaitSeconds{static_cast<float>(int_delay)};
    m_change_cam = false;
}

} // namespace game
