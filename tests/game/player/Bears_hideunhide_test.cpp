/*
 * Covers two things that touching a trigger does to the bear: volumes whose tag picks a hit, a
 * ride or a lift, and the ledge grab that pulls it up. A grab raises naik, which starts the climb,
 * and bears_climb, which moves the bear towards a target placed at the ledge's guide point; timed
 * routines lower both again after about 0.368 seconds. These flags, like those of the rides and
 * lifts, are static, so a test can raise them before a level loads. Distances in the fixtures are
 * chosen so that one move creates the contact.
 */
#include "game/player/Bears_hideunhide.hpp"

#include "engine/anim/animator.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/player/life_script.hpp"
#include "game/world/FR_script.hpp"
#include "game/world/LIFT.hpp"
#include "game/world/parent_fly1.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/level_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using game::Bears_hideunhide;
using game::life_script;

// A volume with `tag` at x = 5 on the floor; ride starts carry the
// animator whose "go_train" they fire.
std::string volume(const std::string& name, const std::string& tag, float x = 5.0f) {
    // Every volume gets the animator, even those that start no ride, so for them the test can show
    // that it stayed in "Wait". The box is 1 wide and 2 high, standing on the floor from y 0 to 2.
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + std::to_string(x) +
           R"(, 1, 0], "components": [
        {"type": "BoxCollider", "is_trigger": true, "size": [1, 2, 2]},
        {"type": "Animator", "controller": {"parameters": [{"name": "go_train", "kind": "trigger"}],
            "states": [{"name": "Wait"}, {"name": "Go"}],
            "transitions": [{"from": "Wait", "to": "Go", "conditions": [{"param": "go_train", "op": "trigger"}]}]}}]})";
}

// The state expected after touching a volume with this tag; ride says whether the volume's own
// animator has moved on to "Go".
struct Route {
    const char* tag;
    bool hit, awal, ontrain, ontrain2, lift1, lift2, ride;
};

class Routing : public ::testing::TestWithParam<Route> {};

TEST_P(Routing, EachTagRaisesItsOwnFlags) {
    const Route& r = GetParam();
    test::Harness h;
    // Raised beforehand, so "fly2" shows it lowered, and lowered for "fly1".
    game::FR_script::awal = std::string(r.tag) != "fly1";
    // The load doesn't touch awal: rows such as "lift1" and "stair" still find the true set above.
    h.load_text(test::level_fixture(volume("Volume", r.tag)));
    h.frames(2);
    test::move_bear(h, {5.0f, 0.0f, 0.0f});
    h.frames(1);
    // A run starts with 5 lives, so 4 is exactly one hit.
    EXPECT_EQ(life_script::Health_int, r.hit ? 4 : 5);
    EXPECT_EQ(game::FR_script::awal, r.awal);
    EXPECT_EQ(game::parent_fly1::player_ontrain, r.ontrain);
    EXPECT_EQ(game::parent_fly1::player_ontrain2, r.ontrain2);
    EXPECT_EQ(game::LIFT::player_onlift1, r.lift1);
    EXPECT_EQ(game::LIFT::player_onlift2, r.lift2);
    // The flags are there one frame after the touch, but the animator gets one more to act on its
    // trigger and change state.
    h.frames(1);
    EXPECT_EQ(h.object("Volume").get<engine::Animator>()->current_state_is("Go"), r.ride);
}

// Only "fly1" and "fly2" change awal; the other rows expect true because it was raised beforehand.
// "stair" is the control case, a tag that changes nothing here.
INSTANTIATE_TEST_SUITE_P(Tags, Routing,
                         ::testing::Values(Route{"sword_enemy", true, true, false, false, false, false, false},
                                           Route{"fly1", false, true, true, false, false, false, true},
                                           Route{"fly2", false, false, false, true, false, false, true},
                                           Route{"lift1", false, true, false, false, true, false, false},
                                           Route{"lift2", false, true, false, false, false, true, false},
                                           Route{"stair", false, true, false, false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST(Routing, TwoEnemyBladesInOneFrameCostOneLife) {
    test::Harness h;
    // The blades cover x 4.5 to 5.5 and 4.7 to 5.7, so a bear placed at 5.1 enters both in the
    // same frame.
    h.load_text(test::level_fixture(volume("Blade1", "sword_enemy") + ",\n" + volume("Blade2", "sword_enemy", 5.2f)));
    h.frames(2);
    test::move_bear(h, {5.1f, 0.0f, 0.0f});
    // Staying in contact for three frames must not cost another life either.
    h.frames(3);
    EXPECT_EQ(life_script::Health_int, 4);
    EXPECT_EQ(h.store().read_int("health_int"), 4);
    EXPECT_TRUE(h.active("HUD/Lives/life04"));
    EXPECT_FALSE(h.active("HUD/Lives/life05"));
}

// The bear with hands that grab, a ledge to the right whose edge is tagged
// "grab", and the climb's guide point on top of it.
constexpr const char* k_ledge = R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 4]}]},
    {"name": "Ledge", "position": [4, 2, 0], "components": [{"type": "BoxCollider", "size": [4, 4, 4]}],
     "children": [{"name": "Edge", "tag": "grab", "position": [-2, 2, 0],
                   "components": [{"type": "BoxCollider", "is_trigger": true, "size": [0.6, 0.6, 2]}]},
                  {"name": "Guide", "position": [-1.2, 2.05, 0]}]},
    {"name": "ClimbTarget"},
    {"name": "Player", "tag": "Player", "position": [-3, 0, 0], "components": [
        {"type": "Rigidbody", "freeze_rotation_x": true, "freeze_rotation_y": true, "freeze_rotation_z": true},
        {"type": "CapsuleCollider", "center": [0, 0.9, 0], "height": 1.8, "radius": 0.4},
        {"type": "Animator", "controller": {"parameters": [{"name": "naik", "kind": "bool"}], "states": [{"name": "Idle"}]}},
        {"type": "Bears_hideunhide", "bears_real": "/Player", "guide_position": "/Ledge/Guide",
         "naik_position": "/ClimbTarget"}],
     "children": [{"name": "Hands", "position": [0.4, 1.6, 0], "components": [
        {"type": "BoxCollider", "is_trigger": true, "size": [0.3, 0.3, 0.3]}, {"type": "collide_grab"}]}]}
]})";

TEST(Grab, PullsTheBearOntoTheLedgeAtUpTo50UnitsASecondWhileNaikPlays) {
    test::Harness h;
    h.load_text(k_ledge);
    h.frames(2);
    engine::Object& bear = h.object("Player");
    auto& anim = *bear.get<engine::Animator>();
    // The hands sit 0.4 ahead of and 1.6 above the bear, so they land at (1.9, 3.8), inside the
    // edge's box around (2, 4).
    test::move_bear(h, {1.5f, 2.2f, 0.0f}); // the hands at the edge
    h.frames(1);
    ASSERT_TRUE(Bears_hideunhide::naik);
    ASSERT_TRUE(Bears_hideunhide::bears_climb);
    // Read before the climb, to compare with where the target was put: the ledge at (4, 2) plus
    // (-1.2, 2.05) gives (2.8, 4.05).
    const engine::Vec3 guide = h.object("Ledge/Guide").transform().position();
    float elapsed = 0.0f;
    engine::Vec3 last = bear.transform().position();
    // The limit of one second ends the loop if the flag is never lowered, and the check of the
    // elapsed time then fails.
    while (Bears_hideunhide::bears_climb && elapsed < 1.0f) {
        EXPECT_TRUE(anim.get_bool("naik"));
        h.frames(1);
        elapsed += test::Harness::k_frame;
        const engine::Vec3 now = bear.transform().position();
        // The bear has about 2.3 units to go, so at 50 a second it arrives within a few frames and
        // waits at the target for the rest of the climb. The 0.05 is slack for the physics step.
        EXPECT_LE(glm::length(now - last), 50.0f * test::Harness::k_frame + 0.05f);
        last = now;
    }
    // Time is counted in whole frames, so the result may be off by about one of them.
    EXPECT_NEAR(elapsed, 0.368f, 1.5f * test::Harness::k_frame);
    EXPECT_FALSE(Bears_hideunhide::naik);
    EXPECT_FALSE(anim.get_bool("naik"));
    EXPECT_EQ(h.object("ClimbTarget").transform().position(), guide);
    EXPECT_LT(glm::length(bear.transform().position() - guide), 0.1f) << "stopped on the target";
    h.seconds(0.5f);
    // The ledge's top is at y = 4; the bear settles there from the guide point, 0.05 higher.
    EXPECT_GT(bear.transform().position().y, 3.9f) << "standing on the ledge";
    EXPECT_FALSE(Bears_hideunhide::bears_climb);
    EXPECT_FALSE(Bears_hideunhide::naik);
}

// The pull is the climb's whole motion: a bear that grabs the edge on the
// way up from an air jump stands on the ledge afterwards, instead of flying
// on with the jump's speed from the top.
TEST(Grab, ABearGrabbingOnTheWayUpStaysOnTheLedge) {
    test::Harness h;
    h.load_text(k_ledge);
    h.frames(2);
    engine::Object& bear = h.object("Player");
    // From here the hands reach only to y 3.35, below the edge's lower side at 3.7, so the grab
    // happens during the jump and not at the start.
    test::move_bear(h, {1.5f, 1.6f, 0.0f});
    bear.get<engine::Rigidbody>()->set_velocity({0.0f, 28.0f, 0.0f});
    for (int frame = 0; frame < 10 && !Bears_hideunhide::bears_climb; ++frame) h.frames(1);
    ASSERT_TRUE(Bears_hideunhide::bears_climb);
    float highest = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        h.frames(1);
        // The peak is tracked over all the frames, because a bear thrown upwards could be back on
        // the ledge by the last one.
        highest = std::max(highest, bear.transform().position().y);
    }
    EXPECT_LT(highest, h.object("Ledge/Guide").transform().position().y + 0.3f) << "thrown up off the ledge";
    EXPECT_NEAR(bear.transform().position().y, 4.0f, 0.1f) << "standing on the ledge";
}

TEST(Grab, EachFrameOfTheStartAddsARoutineAndTheLaterOnesClearTheFlagsAgain) {
    test::Harness h;
    h.load_text(k_ledge);
    h.frames(1);
    // Raised by hand, without a grab, and left up, so each of the next three frames starts a
    // routine of its own.
    Bears_hideunhide::naik = true;
    h.frames(3); // three routines, a frame apart
    Bears_hideunhide::naik = false;
    // The three frames already run are taken off, so this ends about when the first routine is
    // due, with the later ones still to come.
    h.seconds(0.368f - 3 * test::Harness::k_frame);
    Bears_hideunhide::naik = true; // the next climb starts ...
    Bears_hideunhide::bears_climb = true;
    // Enough frames for the remaining routines to finish. They lower the shared flags without
    // knowing that a new climb has raised them.
    h.frames(3);
    EXPECT_FALSE(Bears_hideunhide::naik) << "... and an older routine ends it";
    EXPECT_FALSE(Bears_hideunhide::bears_climb);
}

TEST(Grab, StartClearsThePullButKeepsAClimbThatWasStarting) {
    test::Harness h;
    // Both flags go up before the load, as if the scene had changed in the middle of a grab.
    Bears_hideunhide::naik = true;
    Bears_hideunhide::bears_climb = true;
    h.load_text(k_ledge);
    h.frames(1);
    EXPECT_FALSE(Bears_hideunhide::bears_climb);
    EXPECT_TRUE(Bears_hideunhide::naik);
    EXPECT_TRUE(h.object("Player").get<engine::Animator>()->get_bool("naik"));
    EXPECT_NEAR(h.object("Player").transform().position().x, -3.0f, 0.01f) << "no pull";
    // Longer than the 0.368 seconds of a climb: the naik that was kept still starts a routine,
    // which lowers it again.
    h.seconds(0.4f);
    EXPECT_FALSE(Bears_hideunhide::naik);
}

} // namespace
