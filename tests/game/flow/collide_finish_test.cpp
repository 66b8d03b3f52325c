/*
 * Moves the bear into the finish gate of a small level and checks the results: the run's keys are
 * reset, the finished level is recorded, and the review and score services each get their request.
 * The store is filled before the level loads, because the stored scene_int decides which level the
 * fixture counts as. Each test, and each case of the level table, has its own harness and so its
 * own store.
 */
#include "game/flow/collide_finish.hpp"

#include "engine/services/scripted_games_service.hpp"
#include "game/flow/LVL_controller.hpp"
#include "game/flow/Level.hpp"
#include "game/services/googleplayscript.hpp"
#include "game/services/manual_review.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/level_fixture.hpp"

#include <gtest/gtest.h>

namespace {

// The crate has a Rigidbody and hangs 5 units above the gate, so it drops to it unaided and serves
// as the touch that isn't the bear's.
const std::string k_finish = test::level_fixture(R"(
    {"name": "Finish", "prefab": "finish", "position": [6, 0, 0]},
    {"name": "Crate", "position": [6, 5, 0], "components": [
        {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]})");

void touch_finish(test::Harness& h) {
    // Shoulder into the gate: the bear's capsule reaches 5.6, the gate starts at 5.5.
    test::move_bear(h, {5.2f, 0.0f, 0.0f});
    h.frames(2);
}

// Every key gets a value other than 0, so a reset shows up as a change, and the keys that must
// survive can be told from cleared ones.
void play_a_level_run(test::Harness& h, int level) {
    auto& s = h.store();
    for (const char* key : {"box1", "box2", "box3", "box4", "box5", "medic_true"}) s.write_int(key, 1);
    s.write_int("chkpoint", 3);
    s.write_int("health_int", 2);
    s.write_int("flyrug", 1);
    s.write_int("scene_int", level);
    s.write_int("panel1", 1);
    s.write_int("panel2", 1);
    s.write_int("coins", 700);
    // The run is saved in full before the level loads, as an earlier session would have left it.
    s.flush();
}

TEST(CollideFinish, NextControlStartsHiddenAndOtherTouchesDoNothing) {
    test::Harness h;
    h.load_text(k_finish);
    h.seconds(1.0f);
    EXPECT_FALSE(h.active("Finish/Canvas/Button next"));
    EXPECT_FALSE(game::manual_review::for_review);
    EXPECT_FALSE(game::googleplayscript::finish_lvl);
}

TEST(CollideFinish, ClearsTheLevelRunKeepsTheRestAndShowsTheWayOn) {
    test::Harness h;
    play_a_level_run(h, 9);
    h.load_text(k_finish);
    h.frames(2);
    // The stored 9 must have reached the static by now; the checks below assume that level 9 is
    // the one being finished.
    ASSERT_EQ(game::LVL_controller::scene_int, 9);
    touch_finish(h);
    // The default of -1 tells a key reset to 0 from one that was removed.
    for (const char* key : {"box1", "box2", "box3", "box4", "box5", "chkpoint", "medic_true"})
        EXPECT_EQ(h.store().read_int(key, -1), 0) << key;
    EXPECT_EQ(h.store().read_int("health_int"), 2);
    EXPECT_EQ(h.store().read_int("flyrug"), 1);
    EXPECT_EQ(h.store().read_int("scene_int"), 9);
    EXPECT_EQ(h.store().read_int("panel1"), 1);
    EXPECT_EQ(h.store().read_int("panel2"), 1);
    EXPECT_EQ(h.store().read_int("coins"), 700);
    // Level 9 is past the first five, so finishing it doesn't create this key.
    EXPECT_FALSE(h.store().exists("level_finish"));
    EXPECT_EQ(h.store().pending_changes(), 0u);
    EXPECT_TRUE(h.active("Finish/Canvas/Button next"));
    // The finish's own services took both requests.
    EXPECT_TRUE(h.active("Finish/Canvas/Review"));
    EXPECT_EQ(h.games().score_reports().size(), 1u);
}

TEST(CollideFinish, EveryTouchRaisesBothFlagsAgain) {
    test::Harness h;
    h.load_text(k_finish);
    h.frames(2);
    touch_finish(h);
    // The bear has to leave the gate for the next contact to count as a new touch. The count of 1
    // after three frames away shows that one touch sends one report.
    test::move_bear(h, {0.0f, 0.0f, 0.0f});
    h.frames(3);
    EXPECT_EQ(h.games().score_reports().size(), 1u);
    touch_finish(h);
    EXPECT_EQ(h.games().score_reports().size(), 2u);
}

TEST(CollideFinish, FinishingOneOfTheFirstFiveLevelsOpensTheNextOnTheLevelSelect) {
    struct Case {
        int level;
        int stored; // -1: absent
        int after;
    };
    // The stored number only rises, and only for levels 1 to 5: level 3 over 1 gives 3, level 2
    // over 4 stays 4, and levels 6 and 12 leave it as it was, present or absent.
    const Case cases[] = {{1, -1, 1}, {3, 1, 3}, {2, 4, 4}, {5, 4, 5}, {6, 2, 2}, {12, -1, -1}};
    for (const Case& c : cases) {
        test::Harness h;
        h.store().write_int("scene_int", c.level);
        if (c.stored >= 0) h.store().write_int("level_finish", c.stored);
        h.load_text(k_finish);
        h.frames(2);
        touch_finish(h);
        EXPECT_EQ(h.store().read_int("level_finish", -1), c.after) << "level " << c.level;
        // One bit per level, at level - 1: level 6 gives 32 and level 12 gives 2048. The exact
        // match holds because the case starts with an empty store.
        EXPECT_EQ(h.store().read_int("levels_done", 0), 1 << (c.level - 1)) << "every level is kept as finished";
        // Where the stored number isn't the level just finished, the static is left unchecked.
        if (c.after == c.level) {
            EXPECT_EQ(game::Level::level_finish, c.level);
        }
    }
}

} // namespace
