#include "game/world/follow_camera.hpp"

#include "engine/core/camera.hpp"
#include "engine/core/object.hpp"
#include "game/state/scene_ref.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {
// How far the bear may rise or fall in a jump or a fall before the camera
// follows it up or down.
constexpr float k_dead_zone = 1.0f;
// Less than this up or down in a frame is standing.
constexpr float k_standing = 1e-3f;
// How far above or below the point the camera aims at the bear may ever be:
// well inside the 6.5 units a level camera sees above and below it.
constexpr float k_leash = 3.0f;
} // namespace

void FollowCamera::start() {
    m_lowest_y = -std::numeric_limits<float>::infinity();
    // An unset reference is named once, here, and the offset keeps its value.
    const bool has_bear = has_ref(*this, Target_bears_real);
    const bool has_cam = has_ref(*this, camTransform);
    if (has_bear && has_cam) Offset = camTransform->transform().position() - Target_bears_real->transform().position();
    if (has_bear) m_aim_y = m_last_bear_y = Target_bears_real->transform().position().y;
    const engine::Camera* lens = has_cam ? camTransform->get<engine::Camera>() : nullptr;
    if (Ground_fill && lens) {
        // The lowest the camera may stand: where the bottom edge of its view
        // meets the bottom of the fill's front face.
        const engine::Transform& fill = Ground_fill->transform();
        const engine::Vec3 size = glm::abs(fill.lossy_scale());
        const float distance = fill.position().z - 0.5f * size.z - camTransform->transform().position().z;
        m_lowest_y = fill.position().y - 0.5f * size.y + distance * std::tan(glm::radians(0.5f * lens->field_of_view));
    }
    // A scene left in the middle of a cut-away must not start in one.
    m_change_cam = false;
}

engine::Vec3 FollowCamera::m_aim_at(const engine::Vec3& bear) {
    // Once the bear stands (its height still for a frame), the camera
    // settles back on it, so a landing higher or lower is centred again.
    const bool standing = std::abs(bear.y - m_last_bear_y) < k_standing;
    m_last_bear_y = bear.y;
    m_aim_y = standing ? bear.y : std::clamp(m_aim_y, bear.y - k_dead_zone, bear.y + k_dead_zone);
    return {bear.x, m_aim_y, bear.z};
}

engine::Vec3 FollowCamera::m_keep_in_view(engine::Vec3 camera, const engine::Vec3& bear) const {
    const float level = bear.y + Offset.y;
    camera.y = std::max(std::clamp(camera.y, level - k_leash, level + k_leash), m_lowest_y);
    return camera;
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
