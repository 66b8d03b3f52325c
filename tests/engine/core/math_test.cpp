/*
 * Checks the engine's vector, smoothing, rotation and random helpers by their results: limits that
 * must not be passed, angles that survive a round trip within a tolerance, and equal numbers from
 * equal seeds.
 */
#include "engine/core/math.hpp"

#include "engine/core/random.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

TEST(Math, MoveTowardNeverOvershoots) {
    EXPECT_TRUE(engine::nearly_equal(engine::move_toward({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0}));
    // Only 1 is left to go, so a step of 3 lands on the target.
    EXPECT_TRUE(engine::nearly_equal(engine::move_toward({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0}));
}

TEST(Math, SmoothDampSettlesWithoutOvershoot) {
    float v = 0.0f, x = 0.0f;
    float max_seen = 0.0f;
    // 120 steps of 1/60 s make 2 s, twenty smoothing times of 0.1 s; v carries the speed from step
    // to step.
    for (int i = 0; i < 120; ++i) {
        x = engine::smooth_damp(x, 1.0f, v, 0.1f, 1.0f / 60.0f);
        max_seen = std::max(max_seen, x);
    }
    EXPECT_NEAR(x, 1.0f, 1e-3f);
    EXPECT_LE(max_seen, 1.0f);
    Vec3 vel{0.0f};
    Vec3 p{0.0f};
    for (int i = 0; i < 120; ++i) p = engine::smooth_damp(p, {0, 5, 0}, vel, 0.2f, 1.0f / 60.0f);
    EXPECT_NEAR(p.y, 5.0f, 1e-2f);
}

TEST(Math, EulerRoundTripAndLookRotation) {
    const Vec3 angles{30, 45, 10};
    const Vec3 back = engine::to_euler(engine::from_euler(angles));
    EXPECT_NEAR(back.x, 30, 1e-3);
    EXPECT_NEAR(back.y, 45, 1e-3);
    EXPECT_NEAR(back.z, 10, 1e-3);
    const engine::Quat q = engine::look_rotation({1, 0, 0});
    EXPECT_TRUE(engine::nearly_equal(q * engine::k_forward, {1, 0, 0}));
    EXPECT_TRUE(engine::nearly_equal(q * engine::k_up, {0, 1, 0}));
    // q turns forward to +x, which is 90° about y, so halfway is 45°.
    const engine::Quat half = engine::slerp(engine::Quat(1, 0, 0, 0), q, 0.5f);
    EXPECT_NEAR(engine::to_euler(half).y, 45.0f, 1e-3f);
}

TEST(Math, NearlyEqualIsTight) {
    EXPECT_TRUE(engine::nearly_equal({1, 2, 3}, {1, 2, 3.000001f}));
    EXPECT_FALSE(engine::nearly_equal({1, 2, 3}, {1, 2, 3.001f}));
}

TEST(Random, RangesAndSeeds) {
    engine::Random a(7), b(7);
    bool hit_min = false;
    for (int i = 0; i < 2000; ++i) {
        const int n = a.range(0, 3);
        EXPECT_EQ(n, b.range(0, 3));
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 3);
        const float f = a.range(-1.0f, 1.0f);
        // b has to draw here too, or the two generators would fall out of step.
        b.range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
        hit_min |= n == 0;
    }
    EXPECT_TRUE(hit_min);
    // An empty range gives back its lower bound.
    EXPECT_EQ(a.range(5, 5), 5);
}

} // namespace
