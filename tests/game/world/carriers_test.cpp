#include "game/world/FR_script.hpp"
#include "game/world/LIFT.hpp"
#include "game/world/parent_fly1.hpp"
#include "game/world/parent_ship.hpp"
#include "game/world/parent_train.hpp"

#include "engine/anim/animator.hpp"
#include "game/state/saved_keys.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/level_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using engine::Vec3;

// Two lifts under one controller. "LIFT_RUN" sends the first up 6 units in
// 3 s; a "LIFT_RUN2" after it ("Both") shows that both triggers came. The
// finish volume waits at the first lift's top.
const std::string k_lifts = R"(
    {"name": "Lifts", "components": [
        {"type": "Animator", "controller": {
            "parameters": [{"name": "LIFT_RUN", "kind": "trigger"}, {"name": "LIFT_RUN2", "kind": "trigger"}],
            "clips": {
                "down": {"tracks": [{"path": "Lift1", "property": "position", "keys": [[0, [6, 0, 0]]]}]},
                "up": {"length": 3, "loop": false, "tracks": [
                    {"path": "Lift1", "property": "position", "keys": [[0, [6, 0, 0]], [3, [6, 6, 0]]]}]}},
            "states": [{"name": "Down", "clip": "down"}, {"name": "Up", "clip": "up"}, {"name": "Both", "clip": "up"}],
            "transitions": [
                {"from": "Down", "to": "Up", "conditions": [{"param": "LIFT_RUN", "op": "trigger"}]},
                {"from": "Up", "to": "Both", "conditions": [{"param": "LIFT_RUN2", "op": "trigger"}]}]}},
        {"type": "LIFT", "player": "/Player", "lift1": "/Lifts/Lift1", "lift2": "/Lifts/Lift2"}],
     "children": [
        {"name": "Lift1", "position": [6, 0, 0], "components": [
            {"type": "Rigidbody", "is_kinematic": true}, {"type": "BoxCollider", "center": [0, -0.25, 0], "size": [3, 0.5, 4]}]},
        {"name": "Lift2", "position": [-6, 0, 0], "rotation": [0, 0, 10], "scale": 2}]},
    {"name": "LiftTop", "position": [6, 7, 0], "components": [
        {"type": "BoxCollider", "is_trigger": true, "size": [3, 1, 4]},
        {"type": "LIFT_FINISH", "finish_lift": "/LiftTop"}]})";

// The two rug ends of a level: the rug shown at each, and the end volume.
const std::string k_rugs = R"(
    {"name": "RugAtStart", "position": [-20, 0, 0]},
    {"name": "RugAtFarEnd", "position": [20, 0, 0]},
    {"name": "RugEnd", "position": [20, 1, 0], "components": [
        {"type": "BoxCollider", "is_trigger": true, "size": [2, 2, 4]},
        {"type": "FR_script", "FR_awal": "/RugAtStart", "FR_balik": "/RugAtFarEnd"}]})";

// The rugs that carry the bear have other names than the display rugs of k_rugs, so both pieces
// fit into one level. Rug2 is tilted by 15 degrees, so parenting to it has to undo a rotation as
// well as an offset.
const std::string k_rug_riding = R"(
    {"name": "Rug", "position": [-20, 0, 0]},
    {"name": "Rug2", "position": [20, 0, 0], "rotation": [0, 0, -15]},
    {"name": "Rugs", "components": [{"type": "parent_fly1", "player": "/Player", "fly": "/Rug", "fly2": "/Rug2"}]})";

// Notice starts active and Void inactive, so the ship test can see the first go off at boarding
// and the second come on at the end.
const std::string k_train_and_ship = R"(
    {"name": "Train", "position": [10, 0, 0]},
    {"name": "Ship", "position": [-10, 0, 0]},
    {"name": "Notice"},
    {"name": "Void", "active": false},
    {"name": "Rides", "components": [
        {"type": "parent_train", "player": "/Player", "train": "/Train"},
        {"type": "parent_ship", "player": "/Player", "cam": "/Main Camera", "ship": "/Ship", "text_off": "/Notice",
         "finish_void": "/Void"}]})";

// Null means that the object sits at the top of the scene, which is how the tests recognise a bear
// that has been let go.
engine::Object* parent_of(test::Harness& h, const std::string& path) { return h.object(path).parent(); }

// One row of the table below. It holds pointers to the static flags, so the same loop body can
// raise them and read them back for whichever carrier the row names.
struct Ride {
    const char* name;
    game::Flag<bool>* on;
    // The two lifts share one finish flag, while each rug has its own.
    game::Flag<bool>* finish;
    const char* carrier;
};

// Whatever the carrier, a ride that ends in the frame it starts leaves the
// bear where it was, with no parent, and both flags down.
TEST(Carriers, RideAndFinishInOneFrameLeaveTheBearWithNoParent) {
    // Lift2 and Rug2 are the hard rows: one is turned and scaled by 2, the other tilted, so local
    // and world places differ by more than an offset.
    const Ride rides[] = {
        {"lift 1", &game::LIFT::player_onlift1, &game::LIFT::finish_lift, "Lifts/Lift1"},
        {"lift 2", &game::LIFT::player_onlift2, &game::LIFT::finish_lift, "Lifts/Lift2"},
        {"rug 1", &game::parent_fly1::player_ontrain, &game::parent_fly1::player_finishtrain, "Rug"},
        {"rug 2", &game::parent_fly1::player_ontrain2, &game::parent_fly1::player_finishtrain2, "Rug2"},
        {"train", &game::parent_train::player_ontrain, &game::parent_train::player_finishtrain, "Train"},
        {"ship", &game::parent_ship::player_onship, &game::parent_ship::player_finishtrain, "Ship"},
    };
    // A new harness for each row keeps a parent or a moved bear from reaching the next one. All
    // the carriers are loaded every time, so the idle ones run too and must not take the bear.
    for (const Ride& r : rides) {
        test::Harness h;
        h.load_text(test::level_fixture(k_lifts + "," + k_rug_riding + "," + k_train_and_ship));
        // The flags are raised only after these frames, because a ride flag that is already up
        // when the scene starts is dropped.
        h.frames(2);
        test::move_bear(h, {3, 0, 0});
        // World position before boarding, the reference for the check after release.
        const Vec3 place = h.object("Player").transform().position();

        *r.on = true;
        // Boarding gets a frame of its own first, to prove that the flag alone parents the bear
        // before the finish is mixed in.
        h.frames(1);
        EXPECT_EQ(parent_of(h, "Player"), &h.object(r.carrier)) << r.name;
        *r.on = true;
        *r.finish = true;
        // Ride and finish flags are now both up for the same frame. The finish has to win; if the
        // ride flag were handled last, the bear would be parented again.
        h.frames(1);
        EXPECT_EQ(parent_of(h, "Player"), nullptr) << r.name;
        EXPECT_FALSE(*r.on) << r.name;
        EXPECT_FALSE(*r.finish) << r.name;
        // On Lift2, at x = -6 with scale 2 and a turn of 10 degrees, a bear at world x = 3 has a
        // local x of about 4.4. A local value mistaken for a world one would therefore miss by far
        // more than 0.05, which only leaves room for settling.
        EXPECT_LT(glm::length(h.object("Player").transform().position() - place), 0.05f) << r.name;
    }
}

// The flags go up before the load, as if an earlier scene had ended in mid-ride, with one flag for
// each carrier class.
TEST(Carriers, RideFlagsLeftUpByAnEarlierSceneAreDropped) {
    test::Harness h;
    game::LIFT::player_onlift1 = true;
    game::parent_fly1::player_ontrain2 = true;
    game::parent_train::player_ontrain = true;
    game::parent_ship::player_onship = true;
    h.load_text(test::level_fixture(k_lifts + "," + k_rug_riding + "," + k_train_and_ship));
    h.frames(2);
    EXPECT_EQ(parent_of(h, "Player"), nullptr);
    // The lift's trigger must be dropped along with the parent; otherwise the lift would leave
    // without the bear.
    EXPECT_TRUE(h.object("Lifts").get<engine::Animator>()->current_state_is("Down"));
}

// With both flags up the bear can have only one parent, and the second lift gets it. The
// controller reaches Both only by way of Up, so that state proves that LIFT_RUN was used first and
// LIFT_RUN2 was still there for the next transition.
TEST(Lift, BothRideFlagsParentToTheSecondLiftAndFireBothTriggers) {
    test::Harness h;
    h.load_text(test::level_fixture(k_lifts));
    h.frames(2);
    game::LIFT::player_onlift1 = true;
    game::LIFT::player_onlift2 = true;
    h.frames(3);
    EXPECT_EQ(parent_of(h, "Player"), &h.object("Lifts/Lift2"));
    EXPECT_TRUE(h.object("Lifts").get<engine::Animator>()->current_state_is("Both"));
    EXPECT_TRUE(game::LIFT::player_onlift1 && game::LIFT::player_onlift2) << "they stay up for the ride";
}

// The bear standing on the first lift rides its clip up, is let go by the
// finish volume at the top and stands there on the lift.
TEST(Lift, CarriesTheBearUpWithoutSlidingAndLetsGoAtTheFinish) {
    test::Harness h;
    h.load_text(test::level_fixture(k_lifts));
    // The lift's collider is centred at -0.25 and is 0.5 high, so its top lies at the lift's own y
    // = 0. The bear starts just above it and has 30 frames to land, so that the drop doesn't count
    // as jitter.
    test::move_bear(h, {6.5f, 0.05f, 0});
    h.frames(30);
    engine::Object& bear = h.object("Player");
    game::LIFT::player_onlift1 = true;
    h.frames(1);
    ASSERT_EQ(bear.parent(), &h.object("Lifts/Lift1"));
    // Start values beyond any real height, so the first frame of the ride replaces both.
    float lowest = 1e9f, highest = -1e9f;
    // The limit of 240 frames ends the loop when the finish never lets go, and the parent check
    // after it then fails.
    for (int i = 0; i < 240 && bear.parent(); ++i) {
        h.frames(1);
        // Without a parent the local position is the world position, so reading it in the frame of
        // release would spoil the extremes with the bear's height in the level.
        if (!bear.parent()) break;
        lowest = std::min(lowest, bear.transform().local_position().y);
        highest = std::max(highest, bear.transform().local_position().y);
        // World x = 6.5 on a lift at x = 6 gives a local x of 0.5, which has to hold for the whole
        // ride.
        EXPECT_NEAR(bear.transform().local_position().x, 0.5f, 0.02f) << "frame " << i;
    }
    EXPECT_EQ(bear.parent(), nullptr);
    EXPECT_FALSE(h.active("LiftTop")) << "the finish fires once";
    EXPECT_TRUE(h.log().contains("finish"));
    EXPECT_FALSE(game::LIFT::player_onlift1 || game::LIFT::finish_lift);
    EXPECT_GT(lowest, -0.03f) << "sank into the lift";
    EXPECT_LT(highest, 0.03f) << "jittered off the lift";
    // The volume's underside is at 7 - 0.5 = 6.5, so the bear's upper body meets it before its
    // feet are at 6. The lift may still be rising at release, and this second lets the clip end
    // with the bear carried by contact alone.
    h.seconds(1.0f);
    EXPECT_NEAR(bear.transform().position().y, 6.0f, 0.05f) << "standing on the lift at the top";
}

// The volume spans y = 6.5 to 7.5 and the crate drops from y = 9 straight above it, so a body
// other than the bear passes through while the bear stays away.
TEST(Lift, OnlyThePlayerReachesTheFinish) {
    test::Harness h;
    h.load_text(test::level_fixture(k_lifts + R"(,
        {"name": "Crate", "position": [6, 9, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]})"));
    h.seconds(1.0f);
    EXPECT_TRUE(h.active("LiftTop"));
    EXPECT_FALSE(game::LIFT::finish_lift);
}

// Gives each rug test a fresh harness and the helpers that compare the stored end with the rug on
// show.
class FlyingRug : public ::testing::Test {
protected:
    int stored() { return game::read(h.store(), game::keys::flyrug); }
    // Exactly one of the two display rugs may be active, so both are checked against the one
    // value.
    void expect_rug_at(bool start, const std::string& when) {
        EXPECT_EQ(h.active("RugAtStart"), start) << when;
        EXPECT_EQ(h.active("RugAtFarEnd"), !start) << when;
    }
    // The end volume reaches from x = 19 to 21. The frames inside let it report the bear and the
    // carrier take the finish; moving out again makes the next leg a new entry.
    void walk_through_the_end() {
        test::move_bear(h, {20, 0, 0});
        h.frames(2);
        test::move_bear(h, {0, 0, 0});
        h.frames(2);
    }
    test::Harness h;
};

TEST(FlyingRugStart, ShowsTheRugAtTheStoredEnd) {
    struct Case {
        const char* name;
        int stored; // -1: no key yet
        bool start_shown, far_shown;
    };
    const Case cases[] = {
        {"first start", -1, true, false},
        {"at the start end", 0, true, false},
        {"at the far end", 1, false, true},
        {"a damaged value leaves the scene's", 7, true, true},
    };
    for (const Case& c : cases) {
        test::Harness run;
        if (c.stored >= 0) game::write(run.store(), game::keys::flyrug, c.stored);
        run.load_text(test::level_fixture(k_rugs));
        run.frames(1);
        EXPECT_EQ(run.active("RugAtStart"), c.start_shown) << c.name;
        EXPECT_EQ(run.active("RugAtFarEnd"), c.far_shown) << c.name;
        EXPECT_EQ(game::read(run.store(), game::keys::flyrug), c.stored >= 0 ? c.stored : 0) << c.name;
        EXPECT_TRUE(game::exists(run.store(), game::keys::flyrug)) << c.name;
    }
}

TEST_F(FlyingRug, EndReachedWithoutARideStoresTheStartEndAndFinishesTheSecondRug) {
    h.load_text(test::level_fixture(k_rugs));
    // Starting from 1 makes the later 0 a real change and not just the default.
    game::write(h.store(), game::keys::flyrug, 1);
    h.frames(1);
    test::move_bear(h, {20, 0, 0});
    h.frames(2);
    EXPECT_EQ(stored(), 0);
    // No parent_fly1 is in this level to take the flag down, so it can still be read here.
    EXPECT_TRUE(game::parent_fly1::player_finishtrain2);
    EXPECT_FALSE(game::parent_fly1::player_finishtrain);
    expect_rug_at(true, "back at the start end");
}

// Out on the first rug, back on the second, out on the first again: each
// release leaves both finish flags down and the rug where the ride took it.
TEST_F(FlyingRug, EveryRideEndsLikeTheFirst) {
    h.load_text(test::level_fixture(k_rugs + "," + k_rug_riding));
    h.frames(1);
    struct Leg {
        bool first_rug;
        int end;
    };
    // Two full round trips, so a flag or stored value left wrong by the first shows up in the
    // second.
    for (const Leg leg : {Leg{true, 1}, Leg{false, 0}, Leg{true, 1}, Leg{false, 0}}) {
        const std::string when = leg.first_rug ? "out on the first rug" : "back on the second";
        // The end volume stores 1 when awal is up and 0 when it is down, so it has to be set
        // before the walk.
        game::FR_script::awal = leg.first_rug;
        (leg.first_rug ? game::parent_fly1::player_ontrain : game::parent_fly1::player_ontrain2) = true;
        h.frames(1);
        EXPECT_EQ(parent_of(h, "Player"), &h.object(leg.first_rug ? "Rug" : "Rug2")) << when;
        walk_through_the_end();
        EXPECT_EQ(parent_of(h, "Player"), nullptr) << when;
        EXPECT_FALSE(game::parent_fly1::player_finishtrain || game::parent_fly1::player_finishtrain2) << when;
        EXPECT_FALSE(game::parent_fly1::player_ontrain || game::parent_fly1::player_ontrain2) << when;
        EXPECT_EQ(stored(), leg.end) << when;
        expect_rug_at(leg.end == 0, when);
    }
}

TEST(TrainAndShip, ShipCarriesTheCameraTooAndOpensTheWayAtItsEnd) {
    test::Harness h;
    h.load_text(test::level_fixture(k_train_and_ship));
    h.frames(1);
    game::parent_ship::switch_on = true;
    game::parent_ship::player_onship = true;
    h.frames(1);
    EXPECT_FALSE(h.active("Notice"));
    EXPECT_FALSE(game::parent_ship::switch_on);
    EXPECT_EQ(parent_of(h, "Player"), &h.object("Ship"));
    EXPECT_EQ(parent_of(h, "Main Camera"), &h.object("Ship"));
    // The ship moves from x = -10 to -4, and the camera moves 6 units with it. The position is
    // read without a frame in between, so only the parent link can have moved the camera.
    h.object("Ship").transform().set_position({-4, 0, 0});
    EXPECT_NEAR(h.object("Main Camera").transform().position().x, 6.0f, 1e-4f);

    game::parent_ship::player_finishtrain = true;
    h.frames(1);
    EXPECT_TRUE(h.active("Void"));
    EXPECT_EQ(parent_of(h, "Player"), nullptr);
    EXPECT_EQ(parent_of(h, "Main Camera"), nullptr);
    EXPECT_FALSE(game::parent_ship::player_onship || game::parent_ship::player_finishtrain);
}

TEST(TrainAndShip, TrainTellsTheLogEachFrameOfTheRide) {
    test::Harness h;
    h.load_text(test::level_fixture(k_train_and_ship));
    h.frames(1);
    game::parent_train::switch_on = true;
    game::parent_train::player_ontrain = true;
    // One log line is due for each frame of the ride, the boarding frame included, hence exactly
    // 2.
    h.frames(2);
    EXPECT_FALSE(game::parent_train::switch_on);
    EXPECT_EQ(parent_of(h, "Player"), &h.object("Train"));
    EXPECT_EQ(h.log().count("player_ontrain: true"), 2);
}

// The shipped prefabs: the bear steps into the boarding volume, rides the
// car to the end volume and is let go there.
TEST(TrainAndShip, PrefabRidesStartAndEndAtTheirVolumes) {
    struct Case {
        const char* prefab;
        const char* car;
        float end_x;
    };
    for (const Case c : {Case{"train", "Ride/Car", 10.0f}, Case{"ship", "Ride/Hull", 14.0f}}) {
        test::Harness h;
        h.load_text(test::level_fixture(std::string(R"({"name": "Ride", "prefab": ")") + c.prefab +
                                        R"(", "position": [-10, 0, 0]})"));
        h.frames(1);
        engine::Object& bear = h.object("Player");
        test::move_bear(h, {-10.2f, 0.05f, 0});
        h.frames(2);
        EXPECT_EQ(bear.parent(), &h.object(c.car)) << c.prefab;
        // At most 600 frames, so a car that never reaches its end volume fails the next check
        // instead of hanging the test.
        for (int i = 0; i < 600 && bear.parent(); ++i) h.frames(1);
        EXPECT_EQ(bear.parent(), nullptr) << c.prefab;
        // The train must let go between x = 8.4 and 9.6, the ship between 12.4 and 13.6.
        EXPECT_NEAR(bear.transform().position().x, c.end_x - 1.0f, 0.6f) << c.prefab;
        EXPECT_EQ(h.object("Main Camera").parent(), nullptr) << c.prefab;
    }
}

// A lift coming down empty stops over the bear it would press into the
// ground, whatever the bear's size: a wide bear beside the deck's edge and a
// tall one under it.
TEST(Lift, ComingDownItStopsOverTheBearItsOwnSize) {
    struct Case {
        const char* bear;
        float height, radius, x;
    };
    for (const Case c : {Case{"wide", 2.0f, 0.7f, 7.9f}, Case{"tall", 2.6f, 0.4f, 7.0f}}) {
        SCOPED_TRACE(c.bear);
        std::string scene = test::level_fixture(R"({"name": "Lifts", "prefab": "lifts", "position": [6, 0, 0]})");
        const std::string capsule = R"("center": [0, 1, 0], "height": 2, "radius": 0.4)";
        scene.replace(scene.find(capsule), capsule.size(),
                      "\"center\": [0, " + std::to_string(c.height / 2) + ", 0], \"height\": " +
                          std::to_string(c.height) + ", \"radius\": " + std::to_string(c.radius));
        test::Harness h;
        h.load_text(scene);
        h.frames(2);
        engine::Object& deck = h.object("Lifts/Lift1");
        test::move_bear(h, {6.0f, 0.1f, 0.0f});
        h.seconds(4.5f);
        ASSERT_GT(deck.transform().position().y, 4.9f) << "rode to the top";
        test::move_bear(h, {c.x, 0.0f, 0.0f}); // on the ground, under the deck's edge
        float lowest = 1e9f;
        for (int frame = 0; frame < 480; ++frame) {
            h.frames(1);
            lowest = std::min(lowest, deck.transform().position().y);
        }
        const float deck_underside = lowest - 0.25f;
        EXPECT_GT(deck_underside, c.height) << "came down onto the bear";
        test::move_bear(h, {-5.0f, 0.0f, 0.0f});
        h.seconds(5.0f);
        EXPECT_NEAR(deck.transform().position().y, 0.0f, 0.01f) << "went on down once the bear left";
    }
}

// The train and the ship in their levels: a bear that steps back ashore
// just after the carrier has left is let go, the camera with it, instead of
// being dragged out over the water; and while the carrier is away, walking
// into the volume where it waited starts no ride.
struct Voyage {
    const char* scene;
    const char* carrier;
    const char* deck;
    float ashore_x;
};

class CarrierLeftAshore : public ::testing::TestWithParam<Voyage> {};

TEST_P(CarrierLeftAshore, TheBearThatSteppedOffStaysAshore) {
    const Voyage& c = GetParam();
    test::Harness h;
    h.load(c.scene);
    h.frames(2);
    engine::Object& bear = h.object("Player");
    const Vec3 boarding = h.object(c.carrier).transform().position() + Vec3{0.0f, 0.1f, 0.0f};
    test::move_bear(h, boarding);
    h.seconds(1.0f);
    ASSERT_EQ(bear.parent(), &h.object(c.deck)) << "boarded";

    const Vec3 ashore{c.ashore_x, 0.05f, 0.0f};
    test::move_bear(h, ashore);
    h.seconds(3.0f);
    EXPECT_EQ(bear.parent(), nullptr);
    EXPECT_EQ(h.object("Main Camera").parent(), nullptr);
    // Carried the moment a hop on the deck may last, no more.
    EXPECT_LT(glm::length(bear.transform().position() - ashore), 1.5f)
        << "dragged along to " << bear.transform().position().x << ", " << bear.transform().position().y;

    test::move_bear(h, boarding);
    h.frames(5);
    EXPECT_EQ(bear.parent(), nullptr) << "a ride started with the carrier away";
}

INSTANTIATE_TEST_SUITE_P(Levels, CarrierLeftAshore,
                         ::testing::Values(Voyage{"LVL_12", "Train", "Train/Car", 116.0f},
                                           Voyage{"LVL_15", "Ship", "Ship/Hull", 49.0f}),
                         [](const auto& info) { return std::string(info.param.scene); });

// A bear that steps off a lift half-way falls free of it, and the lift goes
// back down, so the bear is never left below a cliff it cannot jump.
class LiftInLevel : public ::testing::TestWithParam<const char*> {};

TEST_P(LiftInLevel, SteppedOffHalfWayTheBearFallsFreeAndTheLiftComesBackForIt) {
    test::Harness h;
    h.load(GetParam());
    h.frames(2);
    engine::Object& bear = h.object("Player");
    engine::Object& lift = h.object("Lifts/Lift1");
    const Vec3 bottom = lift.transform().position();
    test::move_bear(h, bottom + Vec3{0.0f, 0.1f, 0.0f});
    h.seconds(2.0f);
    ASSERT_EQ(bear.parent(), &lift) << "boarded";
    const Vec3 half_way = bear.transform().position();
    ASSERT_GT(half_way.y, bottom.y + 1.0f);

    test::move_bear(h, {bottom.x - 2.6f, half_way.y, 0.0f}); // past the deck's edge, away from the cliff
    h.seconds(0.5f);
    EXPECT_EQ(bear.parent(), nullptr);
    EXPECT_FALSE(game::LIFT::player_onlift1);
    EXPECT_LT(bear.transform().position().y, half_way.y) << "floats up beside the lift";

    h.seconds(8.0f);
    EXPECT_NEAR(lift.transform().position().y, bottom.y, 0.01f) << "the lift stays up out of reach";
    test::move_bear(h, bottom + Vec3{0.0f, 0.1f, 0.0f});
    h.seconds(6.0f);
    EXPECT_NEAR(bear.transform().position().y, bottom.y + 5.0f, 0.1f) << "boarded again and carried up";
}

INSTANTIATE_TEST_SUITE_P(Levels, LiftInLevel, ::testing::Values("LVL_03", "LVL_09"),
                         [](const auto& info) { return std::string(info.param); });

// A rug whose bear got off on its way out flies on empty and comes back: it
// takes the bear nowhere, ends no ride and waits to be boarded again.
class RugInLevel : public ::testing::TestWithParam<const char*> {};

struct BoardedRug {
    engine::Object& carpet;
    Vec3 home; // where it waited to be boarded
};

// Loads the level and stands the bear on its first rug where it waits.
BoardedRug board_first_rug(test::Harness& h, const char* level) {
    h.load(level);
    h.frames(2);
    engine::Object& carpet = h.object("Rugs/Rug1/Carpet");
    const Vec3 home = carpet.transform().position();
    test::move_bear(h, home + Vec3{0.0f, 0.1f, 0.0f});
    h.seconds(0.4f);
    EXPECT_EQ(h.object("Player").parent(), &carpet) << "boarded";
    return {carpet, home};
}

TEST_P(RugInLevel, LeftOnItsWayOutTheRugCarriesNoOneAndComesBack) {
    test::Harness h;
    const auto [carpet, waiting] = board_first_rug(h, GetParam());
    ASSERT_EQ(game::read(h.store(), game::keys::flyrug), 0);
    engine::Object& bear = h.object("Player");
    ASSERT_EQ(bear.parent(), &carpet);

    const Vec3 stepped_to = waiting + Vec3{-1.8f, 0.0f, 0.0f}; // back onto the ground it boarded from
    test::move_bear(h, stepped_to);
    h.seconds(0.5f);
    EXPECT_EQ(bear.parent(), nullptr);
    EXPECT_FALSE(game::parent_fly1::player_ontrain);
    h.seconds(5.0f);
    EXPECT_LT(glm::length(bear.transform().position() - stepped_to), 0.5f) << "dragged along by the empty rug";
    EXPECT_EQ(game::read(h.store(), game::keys::flyrug), 0) << "an empty rug ended a ride";

    h.seconds(6.0f);
    EXPECT_LT(glm::length(carpet.transform().position() - waiting), 0.01f) << "the rug stays at the far end";
    test::move_bear(h, waiting + Vec3{0.0f, 0.1f, 0.0f});
    h.seconds(6.0f);
    EXPECT_EQ(game::read(h.store(), game::keys::flyrug), 1) << "boarded again and flown out";
}

// While the rug is away from its end, flying out empty or coming back, a
// bear that walks into the volume where it waits has not boarded it and is
// not carried.
TEST_P(RugInLevel, AwayFromItsEndTheRugTakesNoBearThatMeetsItsVolume) {
    for (const float after : {1.0f, 5.5f}) {
        SCOPED_TRACE(after < 4.0f ? "flying out" : "flying back");
        test::Harness run;
        const auto [carpet, waiting] = board_first_rug(run, GetParam());
        engine::Object& bear = run.object("Player");
        ASSERT_EQ(bear.parent(), &carpet);
        test::move_bear(run, waiting + Vec3{-1.8f, 0.0f, 0.0f});
        run.seconds(after);
        ASSERT_GT(glm::length(carpet.transform().position() - waiting), 1.0f) << "the rug is away";

        test::move_bear(run, waiting + Vec3{0.0f, 0.1f, 0.0f});
        for (int frame = 0; frame < 40 && bear.parent() != &carpet; ++frame) run.frames(1);
        EXPECT_NE(bear.parent(), &carpet) << "carried";
        EXPECT_FALSE(game::parent_fly1::player_ontrain);
    }
}

// An empty rug coming back to its end waits over a bear standing there
// instead of pressing it down through the ground, and settles once the bear
// has stepped away.
TEST_P(RugInLevel, ComingBackItWaitsOverABearWhereItComesDown) {
    test::Harness h;
    const auto [carpet, home] = board_first_rug(h, GetParam());
    engine::Object& bear = h.object("Player");
    ASSERT_EQ(bear.parent(), &carpet);
    test::move_bear(h, home + Vec3{-1.8f, 0.0f, 0.0f});
    h.seconds(5.0f);
    ASSERT_GT(carpet.transform().position().y, home.y + 3.0f) << "on its way back";

    test::move_bear(h, home + Vec3{0.3f, 0.05f, 0.0f});
    float lowest = 1e9f;
    for (int frame = 0; frame < 360; ++frame) {
        h.frames(1);
        lowest = std::min(lowest, bear.transform().position().y);
    }
    EXPECT_GT(lowest, home.y - 0.05f) << "pressed into the ground";
    EXPECT_GT(carpet.transform().position().y, home.y + 1.8f) << "came down onto the bear";

    test::move_bear(h, home + Vec3{-3.0f, 0.0f, 0.0f});
    h.seconds(3.0f);
    EXPECT_LT(glm::length(carpet.transform().position() - home), 0.01f) << "never settled";
}

INSTANTIATE_TEST_SUITE_P(Levels, RugInLevel, ::testing::Values("LVL_05", "LVL_10", "LVL_16", "LVL_18"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
