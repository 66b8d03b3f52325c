/*
 * Checks how the particle emitter creates, ages and drops particles, and what it does while the
 * camera cannot see it. The first fixture has no camera in its scenes and mostly steps the emitter
 * by hand in fixed physics steps, so counts and ages can be worked out exactly. The second runs
 * whole frames with a main camera, often in two harnesses with the same seed: one keeps the
 * emitter in view, the other turns away and back, and the two are then compared.
 */
#include "engine/fx/particle_emitter.hpp"

#include "engine/core/camera.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::ParticleEmitter;
using engine::Vec3;

// One emitter at (0, 2, 0), its fields as the test gives them.
std::string scene_with(const std::string& fields) {
    // The fields are spliced in behind the type; with none given the comma is left out too, or the
    // JSON would not parse.
    return R"({"objects": [{"name": "Sparks", "position": [0, 2, 0], "components": [
        {"type": "ParticleEmitter")" +
           (fields.empty() ? "" : ", " + fields) + "}]}]}";
}

class ParticleEmitterTest : public ::testing::Test {
protected:
    // A second load replaces the scene, so a reference from an earlier call must not be used after
    // it.
    ParticleEmitter& load(const std::string& fields) {
        h.load_text(scene_with(fields));
        return *h.object("Sparks").get<ParticleEmitter>();
    }
    // Physics steps of the emitter alone.
    static void steps(ParticleEmitter& e, int n) {
        for (int i = 0; i < n; ++i) e.step(engine::Time::k_fixed_delta);
    }

    test::Harness h;
};

TEST_F(ParticleEmitterTest, ABurstEmitsItsCountOnceAndTheyDieAtTheirLifetime) {
    ParticleEmitter& e = load(R"("burst": 12, "lifetime": [0.5, 0.5], "speed": [2, 3], "spread": 40)");
    steps(e, 5);
    EXPECT_TRUE(e.particles().empty()) << "nothing before a play";
    e.play();
    steps(e, 1);
    EXPECT_EQ(e.particles().size(), 12u);
    EXPECT_FALSE(e.playing()) << "a burst without a rate emits once";
    for (const auto& p : e.particles()) {
        // The dot product of two unit vectors is the cosine of the angle between them: within 40
        // degrees of straight up it is at least cos 40, about 0.766.
        const float up_share = glm::dot(glm::normalize(p.velocity), engine::k_up);
        EXPECT_GE(up_share, std::cos(glm::radians(40.0f)) - 1e-4f) << "inside the spread cone";
        EXPECT_GE(glm::length(p.velocity), 2.0f - 1e-4f);
        EXPECT_LE(glm::length(p.velocity), 3.0f + 1e-4f);
    }
    // At 0.02 s a step, 22 steps make 0.44 s and four more make 0.52 s, either side of the fixed
    // 0.5 s lifetime.
    steps(e, 22);
    EXPECT_EQ(e.particles().size(), 12u) << "alive at 0.44 s";
    steps(e, 4);
    EXPECT_TRUE(e.particles().empty()) << "gone after 0.5 s";
}

TEST_F(ParticleEmitterTest, LiveParticlesNeverPassThePool) {
    // The burst of 50 alone is more than the pool holds, and the rate adds ten a step. With a life
    // of 5 s none dies in these 30 steps (0.6 s), so the pool stays full.
    ParticleEmitter& e = load(R"("max_particles": 20, "rate": 500, "burst": 50, "lifetime": [5, 5])");
    e.play();
    for (int i = 0; i < 30; ++i) {
        steps(e, 1);
        ASSERT_LE(e.particles().size(), 20u);
    }
    EXPECT_EQ(e.particles().size(), 20u);
    EXPECT_GE(e.particles().capacity(), 20u);
    EXPECT_LT(e.particles().capacity(), 40u) << "the pool is taken once, at its size";
}

TEST_F(ParticleEmitterTest, RateEmitsForTheDurationAndStopLetsTheLiveOnesFinish) {
    // A rate of 50 is one particle per 0.02 s step. After 19 steps 0.38 s have passed, after 20
    // steps 0.40 s, so the 20th is the last to emit; a life of 10 s keeps them all countable.
    ParticleEmitter& e = load(R"("rate": 50, "duration": 0.39, "lifetime": [10, 10])");
    e.play();
    steps(e, 40);
    EXPECT_EQ(e.particles().size(), 20u) << "one a step until the 0.39 s are up";
    EXPECT_FALSE(e.playing());

    // No duration is given here, so it plays until stop is called. Its 0.3 s lives outlast the
    // first ten steps (0.2 s) but not the 20 run at the end.
    ParticleEmitter& endless = load(R"("rate": 50, "lifetime": [0.3, 0.3])");
    endless.play();
    steps(endless, 10);
    EXPECT_TRUE(endless.playing());
    endless.stop();
    const auto live = endless.particles().size();
    EXPECT_GT(live, 0u);
    steps(endless, 1);
    EXPECT_LE(endless.particles().size(), live) << "no new ones after stop";
    steps(endless, 20);
    EXPECT_TRUE(endless.particles().empty());
}

TEST_F(ParticleEmitterTest, GravitySizeAndColourFollowTheParticlesLife) {
    ParticleEmitter& e = load(R"("burst": 1, "lifetime": [1, 1], "speed": [0, 0], "gravity": [0, -10, 0],
        "start_size": 0.4, "end_size": 0, "start_color": [1, 0, 0, 1], "end_color": [0, 0, 1, 0])");
    e.play();
    steps(e, 1);
    // The first step emits the particle and these 25 age it by 0.5 s, half its life. Halfway from
    // 0.4 to 0 the size is 0.2, and red and alpha, both going from 1 to 0, stand at 0.5.
    steps(e, 25);
    const auto& p = e.particles().at(0);
    // Half a second of free fall at 10 units per second squared covers about 1.25 units, which
    // leaves y near 0.75, below the bound of 1.
    EXPECT_LT(p.position.y, 2.0f - 1.0f) << "fell under gravity";
    EXPECT_NEAR(e.size_of(p), 0.2f, 1e-3f);
    EXPECT_NEAR(e.color_of(p).r, 0.5f, 1e-3f);
    EXPECT_NEAR(e.color_of(p).a, 0.5f, 1e-3f);
}

TEST_F(ParticleEmitterTest, TheSameSeedGivesTheSameParticles) {
    const std::string fields = R"("rate": 30, "burst": 5, "radius": 0.5, "spread": 90, "speed": [1, 4],
        "lifetime": [0.2, 1.5], "gravity": [0, -3, 0], "max_particles": 40)";
    // Each run has its own harness, seeded before the load so that nothing drawn from then on
    // depends on an earlier run. The particles are returned as a copy, since the harness ends with
    // the call.
    auto run = [&](std::uint32_t seed) {
        test::Harness g;
        g.engine().random().seed(seed);
        g.load_text(scene_with(fields));
        auto& e = *g.object("Sparks").get<ParticleEmitter>();
        e.play();
        g.seconds(1.0f);
        return e.particles();
    };
    const auto a = run(3), b = run(3), c = run(4);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Compared exactly, without a tolerance: the same seed must repeat the same draws and the
        // same arithmetic.
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].lifetime, b[i].lifetime);
    }
    ASSERT_FALSE(c.empty());
    EXPECT_NE(a[0].position, c[0].position);
}

TEST_F(ParticleEmitterTest, ShowingPlaysAndHidingEndsTheEffect) {
    h.load_text(R"({"objects": [{"name": "Chest", "children": [{"name": "Sparks", "active": false,
        "components": [{"type": "ParticleEmitter", "play_on_show": true, "burst": 8, "lifetime": [3, 3]}]}]}]})");
    auto& e = *h.object("Chest/Sparks").get<ParticleEmitter>();
    steps(e, 2);
    EXPECT_TRUE(e.particles().empty());
    h.object("Chest/Sparks").set_active(true);
    steps(e, 1);
    EXPECT_EQ(e.particles().size(), 8u);
    // Hiding the parent clears the particles at once: no step follows, and their 3 s of life are
    // far from over.
    h.object("Chest").set_active(false);
    EXPECT_TRUE(e.particles().empty());
}

TEST_F(ParticleEmitterTest, APoolOutsideItsBoundsFailsTheLoad) {
    // Zero, a negative number, one above the upper bound and a fraction: each must make the load
    // fail and be logged under the field's name.
    for (const char* n : {"0", "-3", "5000", "1.5"}) {
        h.log().clear();
        EXPECT_FALSE(h.engine().load_scene_document(
            "BAD", nlohmann::json::parse(scene_with(std::string(R"("max_particles": )") + n))))
            << n;
        EXPECT_TRUE(h.log().contains("ParticleEmitter.max_particles")) << n;
    }
}

// An emitter at (0, 2, 0) and a main camera 14 units in front of it, looking at it.
class ParticleSightTest : public ::testing::Test {
protected:
    ParticleEmitter& load(test::Harness& g, const std::string& fields) {
        // The same seed in every harness lets two emitters with equal fields draw the same
        // numbers, so they can be compared particle by particle.
        g.engine().random().seed(11);
        g.load_text(R"({"objects": [
            {"name": "Cam", "tag": "MainCamera", "position": [0, 2, -14],
             "components": [{"type": "Camera", "field_of_view": 50}]},
            {"name": "Sparks", "position": [0, 2, 0], "components": [{"type": "ParticleEmitter", )" +
                    fields + "}]}]}");
        return *g.object("Sparks").get<ParticleEmitter>();
    }
    // Moves the camera and not the emitter, because an emitter that moves goes on stepping even
    // out of sight.
    static void look_away(test::Harness& g) { g.object("Cam").transform().set_position({300, 2, -14}); }
    static void look_back(test::Harness& g) { g.object("Cam").transform().set_position({0, 2, -14}); }
    static void expect_same(const std::vector<ParticleEmitter::Particle>& a,
                            const std::vector<ParticleEmitter::Particle>& b) {
        // A failed ASSERT leaves only this helper, and keeps the loop from indexing past the end
        // of the shorter list.
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].position, b[i].position) << i;
            EXPECT_EQ(a[i].age, b[i].age) << i;
        }
    }
};

TEST_F(ParticleSightTest, OutOfSightAnEmitterWaitsAndBackInSightItIsWhereItWouldHaveBeen) {
    const std::string fields = R"("rate": 30, "burst": 6, "lifetime": [0.8, 1.0], "speed": [1, 2])";
    test::Harness always, away;
    ParticleEmitter& seen = load(always, fields);
    ParticleEmitter& missed = load(away, fields);
    seen.play();
    missed.play();
    always.seconds(0.3f);
    away.seconds(0.3f);
    expect_same(seen.particles(), missed.particles());

    look_away(away);
    away.frames(2);
    const auto frozen = missed.particles();
    away.seconds(0.5f);
    expect_same(frozen, missed.particles());
    // The other harness has run two frames and half a second since the last comparison; the same
    // amount here keeps both clocks level.
    always.seconds(0.5f + 2.0f / 60.0f);

    // Half a second away is shorter than a life: made up step for step.
    look_back(away);
    away.frames(1);
    always.frames(1);
    expect_same(seen.particles(), missed.particles());
}

TEST_F(ParticleSightTest, LongAwayOnlyTheLastLifeIsSimulatedAndADurationStillEnds) {
    test::Harness always, away;
    ParticleEmitter& seen = load(always, R"("rate": 40, "lifetime": [0.5, 0.5])");
    ParticleEmitter& missed = load(away, R"("rate": 40, "lifetime": [0.5, 0.5])");
    seen.play();
    missed.play();
    look_away(away);
    always.seconds(5.0f);
    away.seconds(5.0f);
    // Two frames hold at least one step.
    look_back(away);
    always.frames(2);
    away.frames(2);
    // At 40 a second and 0.5 s of life about 20 are alive at any time. Counts are compared instead
    // of positions, with one particle of slack.
    EXPECT_NEAR(static_cast<double>(missed.particles().size()), static_cast<double>(seen.particles().size()), 1.0);
    for (const auto& p : missed.particles()) EXPECT_LT(p.age, 0.5f);

    test::Harness g;
    // Emission ends after 1 s and the last particle dies at about 1.3 s, so nothing may be left
    // when the view returns after 3 s.
    ParticleEmitter& e = load(g, R"("rate": 40, "duration": 1, "lifetime": [0.3, 0.3])");
    e.play();
    look_away(g);
    g.seconds(3.0f);
    look_back(g);
    g.frames(2);
    EXPECT_FALSE(e.playing()) << "its second of emission ran out while away";
    EXPECT_TRUE(e.particles().empty());
}

TEST_F(ParticleSightTest, AMovingEmitterAndOneAtTheViewsWideEdgeKeepStepping) {
    test::Harness g;
    ParticleEmitter& e = load(g, R"("rate": 30, "lifetime": [2, 2], "speed": [0, 0])");
    e.play();
    look_away(g);
    g.seconds(0.2f);
    const auto before = e.particles().size();
    // Twelve frames are 0.2 s, time for about six new particles at 30 a second. None dies
    // meanwhile, as each lives 2 s.
    for (int i = 0; i < 12; ++i) {
        g.object("Sparks").transform().set_position({0.0f, 2.0f + 0.01f * static_cast<float>(i), 0.0f});
        g.frames(1);
    }
    EXPECT_GT(e.particles().size(), before) << "a moving emitter may have left particles in sight";

    // 20 units to the side: past a 16:9 view's edge at that depth, inside a 32:9 one.
    test::Harness wide;
    ParticleEmitter& edge = load(wide, R"("rate": 30, "lifetime": [2, 2], "speed": [0, 0], "start_size": 0.1)");
    wide.object("Sparks").transform().set_position({20, 2, 0});
    edge.play();
    wide.seconds(0.2f);
    EXPECT_TRUE(edge.particles().empty());
    // Half the view's height at 14 units is 14 x tan 25, about 6.5. Half its width is then about
    // 11.6 at 16:9 and 23.2 at 32:9, so 20 units to the side comes into view only now.
    wide.object("Cam").get<engine::Camera>()->aspect = 32.0f / 9.0f;
    wide.seconds(0.2f);
    EXPECT_FALSE(edge.particles().empty());
}

} // namespace
