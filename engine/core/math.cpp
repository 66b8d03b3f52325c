/*
 * Vector, easing and rotation helpers on top of glm. The smooth_damp pair keeps its state in the
 * caller's velocity, which must be passed back unchanged on the next call. The Euler functions
 * share one convention, degrees applied in z, x, y order, so a change to one needs the matching
 * change in the other.
 */
#include "engine/core/math.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

bool nearly_equal(const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    // Compares squared lengths to avoid a square root; the limit amounts to a distance of 0.00001.
    return glm::dot(d, d) < 1e-10f;
}

Vec3 move_toward(const Vec3& from, const Vec3& to, float max_distance) {
    const Vec3 d = to - from;
    const float len = glm::length(d);
    // The zero test still matters when max_distance is negative, where the division below would
    // otherwise be by zero.
    if (len <= max_distance || len == 0.0f) return to;
    return from + d / len * max_distance;
}

// Follows the target like a critically damped spring, with smooth_time setting the pace and
// max_speed limiting how far off the target may seem.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt, float max_speed) {
    smooth_time = std::max(0.0001f, smooth_time);
    const float omega = 2.0f / smooth_time;
    const float x = omega * dt;
    // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715, about 0.368. It stays
    // between 0 and 1 for any positive x, so long frames do not blow up.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float max_change = max_speed * smooth_time;
    const float change = std::clamp(current - target, -max_change, max_change);
    const float limited_target = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = limited_target + (change + temp) * decay;
    // Never overshoot the real target.
    if ((target - current > 0.0f) == (result > target)) {
        // The test above covers both directions: a rising value that ends past the target, and a
        // falling one that ends at or below it.
        result = target;
        velocity = dt > 0.0f ? (result - target) / dt : 0.0f;
    }
    return result;
}

Vec3 smooth_damp(const Vec3& current, const Vec3& target, Vec3& velocity, float smooth_time, float dt,
                 float max_speed) {
    smooth_time = std::max(0.0001f, smooth_time);
    const float omega = 2.0f / smooth_time;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    const float max_change = max_speed * smooth_time;
    const float len = glm::length(change);
    // Limits the length rather than each component, so the direction of travel is kept.
    if (len > max_change) change = change / len * max_change;
    const Vec3 limited_target = current - change;
    const Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    Vec3 result = limited_target + (change + temp) * decay;
    // A positive dot product means the result lies beyond the target as seen from the start.
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = Vec3(0.0f);
    }
    return result;
}

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }

Quat from_euler(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, k_right);
    const Quat qy = glm::angleAxis(r.y, k_up);
    const Quat qz = glm::angleAxis(r.z, k_forward);
    // The rightmost factor acts first: z, then x, then y.
    return glm::normalize(qy * qx * qz);
}

Vec3 to_euler(const Quat& q) {
    // Inverse of from_euler's y * x * z order.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // In this order the element is -sin(x). The clamp keeps rounding from pushing asin out of its
    // domain.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 degrees either way, y and z turn about the same axis, so z is set to 0
        // and y carries the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    // Negative angles are wrapped, so -10 comes back as 350.
    Vec3 deg = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0.0f) deg[i] += 360.0f;
    return deg;
}

// Builds the rotation that turns +z toward direction; a direction too short to normalise gives the
// identity.
Quat look_rotation(const Vec3& direction, const Vec3& up) {
    if (glm::length(direction) < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(direction);
    Vec3 r = glm::cross(up, f);
    // When up is parallel to the view the cross product vanishes, so other axes are tried until
    // one gives a usable right vector.
    if (glm::length(r) < 1e-6f) r = glm::cross(k_forward, f);
    if (glm::length(r) < 1e-6f) r = k_right;
    r = glm::normalize(r);
    // This operand order keeps the three axes right-handed, which quat_cast needs to yield a true
    // rotation.
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// t is not clamped: lerp(0, 10, 1.5) is 15.
float lerp(float a, float b, float t) { return a + (b - a) * t; }

} // namespace engine
