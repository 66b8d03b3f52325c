#include "game/player/landing_dust.hpp"

#include "engine/fx/particle_emitter.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/level_fixture.hpp"

#include <gtest/gtest.h>

namespace {

// A body dropped onto the ground: no dust while it falls, a puff as it
// lands, none from resting there afterwards.
TEST(LandingDust, OnlyAFallThatStopsRaisesDust) {
    test::Harness h;
    h.load_text(test::level_fixture(R"(
        {"name": "Crate", "position": [3, 10, 0], "components": [
            {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5},
            {"type": "landing_dust", "dust": "/Crate/Dust"}],
         "children": [{"name": "Dust", "components": [{"type": "ParticleEmitter", "burst": 5, "max_particles": 5,
            "lifetime": [0.3, 0.3]}]}]})"));
    const auto& dust = h.object("Crate/Dust").get<engine::ParticleEmitter>()->particles();
    h.frames(50);
    EXPECT_TRUE(dust.empty()) << "still falling";
    h.seconds(0.7f);
    EXPECT_FALSE(dust.empty()) << "landed";
    h.seconds(1.0f);
    EXPECT_TRUE(dust.empty()) << "resting";
}

} // namespace
