#include "game/enemies/weapon_arrowscript.hpp"
#include "game/enemies/weapon_spin.hpp"
#include "game/enemies/weapon_trisulascript.hpp"

#include "engine/sound/audio_source.hpp"
#include "game/player/life_script.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/level_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// A trap at x = 10 whose weapon crosses from x = 2 to `target_x`.
std::string trap_level(const std::string& prefab, float target_x) {
    return test::level_fixture(R"({"name": "Trap", "prefab": ")" + prefab + R"(", "position": [10, 0, 0], "set": {
        "launch": {"object": {"position": [-8, 1, 0]}},
        "weapon": {"object": {"position": [-8, 1, 0]}},
        "target": {"object": {"position": [)" +
                               std::to_string(target_x - 10.0f) + R"(, 1, 0]}}}})");
}

void step_in_and_out(test::Harness& h) {
    test::move_bear(h, {10, 0, 0});
    h.frames(3);
    test::move_bear(h, {-10, 0, 0});
    h.frames(3);
}

TEST(Traps, EachStepIntoTheArrowTrapGivesItsOwnShotTwoSecondsLater) {
    test::Harness h;
    h.load_text(trap_level("arrow_trap", 18.0f));
    h.frames(2);
    const auto& trap = *h.object("Trap").get<game::weapon_arrowscript>();
    for (int i = 0; i < 3; ++i) { // three entries half a second apart
        step_in_and_out(h);
        h.seconds(0.4f);
    }
    EXPECT_FALSE(trap.flying());
    int shots = 0;
    bool was_shown = false;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        h.frames(1);
        const bool shown = h.active("Trap/weapon");
        if (shown && !was_shown) ++shots;
        was_shown = shown;
    }
    // 16 units at 70 a second take less than the half second between the starts.
    EXPECT_EQ(shots, 3);
    EXPECT_FALSE(trap.flying());
    EXPECT_NEAR(h.object("Trap/weapon").transform().position().x, 2.0f, 1e-4f);
}

TEST(Traps, StepsIntoTheArrowTrapDuringAFlightShootAgainFromTheLaunchPoint) {
    test::Harness h;
    h.load_text(trap_level("arrow_trap", 62.0f)); // a 60-unit flight, most of a second
    h.frames(2);
    step_in_and_out(h);
    h.seconds(2.2f);
    ASSERT_TRUE(h.object("Trap").get<game::weapon_arrowscript>()->flying());
    step_in_and_out(h); // mid-flight: another shot two seconds on
    h.seconds(1.5f);
    EXPECT_FALSE(h.active("Trap/weapon"));
    h.seconds(0.6f);
    EXPECT_TRUE(h.active("Trap/weapon"));
    EXPECT_LT(h.object("Trap/weapon").transform().position().x, 20.0f);
}

template <class Trap>
void expect_one_flight_per_throw(const std::string& prefab, float speed) {
    SCOPED_TRACE(prefab);
    test::Harness h;
    h.load_text(trap_level(prefab, 62.0f)); // a 60-unit flight, most of a second
    h.frames(2);
    const auto& trap = *h.object("Trap").get<Trap>();
    const auto& sound = *h.object("Trap").get<engine::AudioSource>();
    step_in_and_out(h);
    EXPECT_TRUE(trap.flying());
    EXPECT_EQ(sound.play_count(), 1);
    const float x = h.object("Trap/weapon").transform().position().x;
    EXPECT_NEAR(x, 2.0f + speed * 6 * test::Harness::k_frame, speed * 2 * test::Harness::k_frame);
    step_in_and_out(h); // again while it flies: no restart, no sound
    EXPECT_GT(h.object("Trap/weapon").transform().position().x, x);
    EXPECT_EQ(sound.play_count(), 1);
    h.seconds(1.2f);
    EXPECT_FALSE(trap.flying());
    EXPECT_FALSE(h.active("Trap/weapon"));
    EXPECT_NEAR(h.object("Trap/weapon").transform().position().x, 2.0f, 1e-4f);
    step_in_and_out(h); // a new throw has its sound again
    EXPECT_TRUE(trap.flying());
    EXPECT_EQ(sound.play_count(), 2);
}

TEST(Traps, AxeAndTridentNeitherRestartNorSoundAgainWhileFlying) {
    expect_one_flight_per_throw<game::weapon_spin>("axe_trap", 70.0f);
    expect_one_flight_per_throw<game::weapon_trisulascript>("trident_trap", 60.0f);
}

TEST(Traps, ALaunchPointOnTheTargetEndsTheFlightInItsFirstFrame) {
    test::Harness h;
    h.load_text(trap_level("trident_trap", 2.0f));
    h.frames(2);
    test::move_bear(h, {10, 0, 0});
    h.frames(3);
    EXPECT_FALSE(h.object("Trap").get<game::weapon_trisulascript>()->flying());
    EXPECT_FALSE(h.active("Trap/weapon"));
    EXPECT_EQ(h.log().count("oke"), 1);
}

TEST(Traps, FlyingWeaponsCostTheBearALife) {
    for (const char* prefab : {"arrow_trap", "axe_trap", "trident_trap"}) {
        SCOPED_TRACE(prefab);
        test::Harness h;
        h.load_text(trap_level(prefab, 18.0f));
        h.frames(2);
        test::move_bear(h, {10, 0, 0}); // in the trap, on the weapon's line
        h.seconds(2.5f);
        EXPECT_EQ(game::life_script::Health_int, 4);
    }
}

// A bear standing still in a weapon's path on LVL_08 is hit however fast the
// frames come: the weapon moves a frame's way at a time (2.3 units at 30 fps),
// past the 0.8-wide bear between two physics steps.
TEST(Traps, AnIdleBearInTheWayIsHitAtThirtySixtyAndOneHundredFortyFourFramesASecond) {
    struct Trap {
        const char* name;
        float x;
    };
    const Trap traps[] = {{"ArrowTrap", 22.0f}, {"TridentTrap", 104.0f}};
    for (const Trap& trap : traps) {
        for (const float fps : {30.0f, 60.0f, 144.0f}) {
            // Across the plate, stepping in on frames of every phase of the
            // physics steps, so the weapon meets the bear at each.
            for (int place = 0; place <= 40; ++place) {
                const float x = trap.x - 0.8f + 0.04f * static_cast<float>(place);
                SCOPED_TRACE(std::string(trap.name) + " at " + std::to_string(fps) + " fps, bear at " +
                             std::to_string(x));
                test::Harness h;
                h.load("LVL_08");
                h.seconds(2.0f); // past the level's opening
                for (int frame = 0; frame < place % 6; ++frame) h.engine().frame(1.0f / fps);
                test::move_bear(h, {x, 0.0f, 0.0f});
                bool hit = false;
                for (float t = 0.0f; t < 3.0f && !hit; t += 1.0f / fps) {
                    h.engine().frame(1.0f / fps);
                    hit = game::life_script::kena_hit || h.store().read_int("health_int") < 5;
                }
                EXPECT_TRUE(hit);
            }
        }
    }
}

} // namespace
