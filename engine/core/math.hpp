#pragma once

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

inline constexpr Vec3 k_up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 k_right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 k_forward{0.0f, 0.0f, 1.0f};

// Equal within a tiny tolerance (squared distance below 1e-10).
bool nearly_equal(const Vec3& a, const Vec3& b);

// Moves `from` toward `to` by at most `max_distance`, never overshooting.
Vec3 move_toward(const Vec3& from, const Vec3& to, float max_distance);

// Critically damped approach of `current` toward `target`; `velocity` carries
// the state between calls. Reaches the target in about `smooth_time` seconds.
Vec3 smooth_damp(const Vec3& current, const Vec3& target, Vec3& velocity, float smooth_time, float dt,
                 float max_speed = 1e30f);
float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt, float max_speed = 1e30f);

// Spherical interpolation of rotations, t clamped to [0, 1].
Quat slerp(const Quat& a, const Quat& b, float t);

// Rotations from and to Euler angles in degrees, applied z, then x, then y.
Quat from_euler(const Vec3& degrees);
Vec3 to_euler(const Quat& q);

// Rotation that looks along `direction` with `up` kept as close to up as possible.
Quat look_rotation(const Vec3& direction, const Vec3& up = k_up);

float clamp01(float v);
float lerp(float a, float b, float t);

} // namespace engine
