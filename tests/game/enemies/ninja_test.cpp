/*
 * Checks the ninja's fight: sword contacts cost lives, losing the last one leaves a ragdoll behind
 * and moves the ninja to the next station, and the bear coming near starts a swing. The tests act
 * by moving sword volumes or the bear and then running frames, since contacts are noticed only as
 * the engine runs. The station number and the request to move are statics of enemy_script, shared
 * by all ninjas and not owned by any harness. The timed tests add up the frames spent in the
 * helpers too, so longer helpers shift their checks.
 */
#include "game/enemies/enemy_script.hpp"

#include "engine/anim/animator.hpp"
#include "engine/sound/audio_source.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/level_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// The ninja with its stations 8 units apart from x = 6, each facing the bear's
// side, and two sword volumes waiting out of reach.
std::string ninja_level(const std::string& extra = "") {
    // The swords are kinematic and without gravity, so they stay where a test puts them.
    std::string objects = R"(
        {"name": "Ninja", "prefab": "ninja", "set": {
            "POS1": {"object": {"position": [6, 0, 0]}},
            "POS2": {"object": {"position": [14, 0, 0]}},
            "POS3": {"object": {"position": [22, 0, 0]}},
            "POS4": {"object": {"position": [30, 0, 0]}},
            "POS5": {"object": {"position": [38, 0, 0]}}}},
        {"name": "Sword", "tag": "sword", "position": [-20, 1, 0], "components": [
            {"type": "Rigidbody", "is_kinematic": true, "use_gravity": false},
            {"type": "BoxCollider", "is_trigger": true, "size": [0.4, 0.4, 0.4]}]},
        {"name": "Sword2", "tag": "sword", "position": [-24, 1, 0], "components": [
            {"type": "Rigidbody", "is_kinematic": true, "use_gravity": false},
            {"type": "BoxCollider", "is_trigger": true, "size": [0.4, 0.4, 0.4]}]})";
    if (!extra.empty()) objects += ",\n" + extra;
    return test::level_fixture(objects);
}

struct NinjaTest : ::testing::Test {
    test::Harness h;

    void SetUp() override {
        h.load_text(ninja_level());
        // Two frames let the scripts start and the ninja take its station before a test looks at
        // it.
        h.frames(2);
    }
    game::enemy_script& ninja() { return *h.object("Ninja/ninja").get<game::enemy_script>(); }
    engine::Vec3 ninja_at() { return h.object("Ninja/ninja").transform().position(); }
    // The icons are named life01 to life05, and each one that is active counts as one life shown.
    int icons_on() {
        int on = 0;
        for (int i = 1; i <= 5; ++i) on += h.active("Ninja/ninja/Lives/life0" + std::to_string(i)) ? 1 : 0;
        return on;
    }
    // A sword stroke: the blade goes into the ninja and out again.
    void strike(const char* sword = "Sword") {
        // The ninja's place is read at each stroke, so the blade follows it to a new station.
        h.object(sword).transform().set_position(ninja_at() + engine::Vec3(0, 1, 0));
        h.frames(3);
        // The blade must leave and frames must run, or the next stroke would be the same contact
        // going on.
        h.object(sword).transform().set_position({-20, 1, 0});
        h.frames(3);
    }
    void bear_to(float x) {
        test::move_bear(h, {x, 0, 0});
        h.frames(3);
    }
};

TEST_F(NinjaTest, StartsAtTheFirstStationFacingItsLookPointWithFullLives) {
    EXPECT_NEAR(ninja_at().x, 6.0f, 1e-4f);
    EXPECT_EQ(ninja().lives(), 5);
    EXPECT_EQ(icons_on(), 5);
    EXPECT_EQ(game::enemy_script::pos_enemy_int, 1);
    // Its look point lies toward the bear.
    EXPECT_NEAR(h.object("Ninja/ninja").transform().forward().x, -1.0f, 1e-4f);
    EXPECT_FALSE(h.active("Ninja/ninja/katana_use"));
    EXPECT_TRUE(h.active("Ninja/ninja/Model/blade"));
    EXPECT_FALSE(h.active("Ninja/ninja_ragdool"));
}

TEST_F(NinjaTest, SwordContactsInOneFrameCostOneLife) {
    // Both blades are placed before a frame runs, so the two contacts arrive together.
    h.object("Sword").transform().set_position(ninja_at() + engine::Vec3(0, 1, 0));
    h.object("Sword2").transform().set_position(ninja_at() + engine::Vec3(0, 0.5f, 0));
    h.frames(3);
    EXPECT_EQ(ninja().lives(), 4);
    EXPECT_EQ(icons_on(), 4);
    // The icons go out from the highest number down: with four lives left, life05 is the dark one.
    EXPECT_FALSE(h.active("Ninja/ninja/Lives/life05"));
    EXPECT_EQ(h.object("Ninja/ninja").get<engine::AudioSource>()->play_count(), 1);
}

TEST_F(NinjaTest, DefeatFellsTheRagdollMovesOnAndRecoversTwoSecondsLater) {
    for (int i = 0; i < 4; ++i) strike();
    // Stopping at one life makes sure that the next stroke is the one that fells the ninja.
    ASSERT_EQ(ninja().lives(), 1);
    strike();
    EXPECT_EQ(ninja().lives(), 0);
    EXPECT_EQ(icons_on(), 0);
    EXPECT_TRUE(h.active("Ninja/ninja_ragdool"));
    // The ragdoll lies at the old station, x = 6, while the ninja itself is already at 6 + 8 = 14.
    EXPECT_NEAR(h.object("Ninja/ninja_ragdool").transform().position().x, 6.0f, 1e-4f);
    EXPECT_EQ(h.object("Ninja/ninja_ragdool").get<engine::AudioSource>()->play_count(), 1);
    EXPECT_TRUE(h.object("Ninja/ninja_ragdool").get<engine::Animator>()->current_state_is("fall"));
    EXPECT_EQ(game::enemy_script::pos_enemy_int, 2);
    EXPECT_NEAR(ninja_at().x, 14.0f, 1e-4f);
    EXPECT_TRUE(h.object("Ninja/ninja").get<engine::Animator>()->current_state_is("fall"));

    // Struck again while down: below zero, the icons stay off.
    strike();
    EXPECT_EQ(ninja().lives(), -1);
    EXPECT_EQ(icons_on(), 0);

    // The strokes have used up part of the two seconds since the defeat, so 1.9 s more is enough
    // to pass them.
    h.seconds(1.9f);
    EXPECT_EQ(ninja().lives(), 5);
    EXPECT_EQ(icons_on(), 5);
    EXPECT_FALSE(h.active("Ninja/ninja_ragdool"));
    EXPECT_TRUE(h.object("Ninja/ninja").get<engine::Animator>()->current_state_is("recover"));
    h.seconds(1.0f);
    EXPECT_TRUE(h.object("Ninja/ninja").get<engine::Animator>()->current_state_is("idle"));
}

TEST_F(NinjaTest, DefeatAtTheLastStationMovesToTheFirst) {
    // Setting the number and then the flag asks the script for a move; it clears the flag once it
    // has acted. Station 5 is at 6 + 4 * 8 = 38.
    game::enemy_script::pos_enemy_int = 5;
    game::enemy_script::update_enemy_pos = true;
    h.frames(3);
    ASSERT_NEAR(ninja_at().x, 38.0f, 1e-4f);
    EXPECT_FALSE(game::enemy_script::update_enemy_pos);
    for (int i = 0; i < 5; ++i) strike();
    // After 5 the number goes back to 1, not on to 6.
    EXPECT_EQ(game::enemy_script::pos_enemy_int, 1);
    EXPECT_NEAR(ninja_at().x, 6.0f, 1e-4f);
    EXPECT_NEAR(h.object("Ninja/ninja_ragdool").transform().position().x, 38.0f, 1e-4f);
}

TEST_F(NinjaTest, StationNumbersOutsideTheFiveMoveNothing) {
    // Just below the range, above it and negative; each time the ninja stays at the first station.
    for (const int station : {0, 7, -3}) {
        SCOPED_TRACE(station);
        game::enemy_script::pos_enemy_int = station;
        game::enemy_script::update_enemy_pos = true;
        h.frames(2);
        EXPECT_NEAR(ninja_at().x, 6.0f, 1e-4f);
    }
}

TEST_F(NinjaTest, TwoEntriesWithinASecondOverlapTheirSwings) {
    const std::string blade = "Ninja/ninja/katana_use";
    bear_to(4.0f); // into the detection volume: a swing starts
    EXPECT_TRUE(h.object("Ninja/ninja").get<engine::Animator>()->current_state_is("alert"));
    EXPECT_FALSE(h.active(blade));
    // The bear leaves at once, but the swing already started runs on to its end.
    bear_to(-4.0f);
    h.seconds(0.3f);
    EXPECT_TRUE(h.active(blade)); // drawn 0.3 s into the first swing
    h.seconds(0.4f);
    bear_to(4.0f); // the second swing starts about 0.8 s after the first
    // About 1.05 s after the first entry: the first swing is over, and the second, begun at about
    // 0.8 s, draws only at 1.1 s.
    h.seconds(0.2f);
    EXPECT_FALSE(h.active(blade)); // the first swing put it back at 1.0 s
    h.seconds(0.12f);
    EXPECT_TRUE(h.active(blade)); // and the second draws it again
    // The second swing puts the blade back at about 0.8 + 1.0 = 1.8 s, which this wait passes.
    h.seconds(0.75f);
    EXPECT_FALSE(h.active(blade));
    EXPECT_TRUE(h.active("Ninja/ninja/Model/blade"));
    EXPECT_EQ(ninja().lives(), 5); // the bear's body is no sword
}

TEST(Ninja, ResumingFromCheckpointKStandsTheNinjaAtStationKWithFullLives) {
    for (const int k : {1, 3, 5}) {
        SCOPED_TRACE(k);
        test::Harness h;
        // The saved checkpoint must be in the store before the level is loaded, so that the level
        // starts as a resumed game.
        h.store().write_int("chkpoint", k);
        h.store().write_float("x", 2.0f);
        h.load_text(ninja_level(R"({"name": "checkpoint_01", "prefab": "checkpoint", "position": [2, 0, 0]})"));
        h.frames(3);
        // Checkpoint 3, for example, gives 6 + 8 * 2 = 22.
        EXPECT_NEAR(h.object("Ninja/ninja").transform().position().x, 6.0f + 8.0f * (k - 1), 1e-4f);
        EXPECT_EQ(h.object("Ninja/ninja").get<game::enemy_script>()->lives(), 5);
        EXPECT_TRUE(h.active("Ninja/ninja/Lives/life05"));
    }
}

TEST(Ninja, TheAKeyStrikesOnlyWhenTheSceneAsksForIt) {
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        test::Harness h;
        h.load_text(ninja_level());
        h.frames(2);
        auto& ninja = *h.object("Ninja/ninja").get<game::enemy_script>();
        // Both rounds send the same key press, so the flag alone decides whether a life is lost.
        ninja.debug_key_hit = debug;
        // Running left on the keyboard is this same key.
        h.engine().input().press_key("A");
        // The key is down for just this one frame, which may cost one life at most.
        h.engine().frame(test::Harness::k_frame);
        h.engine().input().release_key("A");
        h.frames(2);
        EXPECT_EQ(ninja.lives(), debug ? 4 : 5);
    }
}

} // namespace
