/*
 * Walks the bear through checkpoints and reads what reaches the store, then loads levels with a
 * filled store and checks where the bear, the camera and the enemies' restore data end up. The
 * store outlives a level load within one harness, so a test can save in one load and resume in the
 * next. Values written before load_text() play the part of an earlier session. The last tests
 * cover repeated revivals and a change of level.
 */
#include "game/player/checkpoint.hpp"

#include "game/enemies/enemy_script.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/level_fixture.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Checkpoints 1 to 3 along the floor, and one whose name gives no number.
const std::string k_course = test::level_fixture(R"(
    {"name": "checkpoint_01", "prefab": "checkpoint", "position": [4, 0, 0]},
    {"name": "checkpoint_02", "prefab": "checkpoint", "position": [8, 0, 0]},
    {"name": "checkpoint_03", "prefab": "checkpoint", "position": [12, 0, 0]},
    {"name": "checkpoint_6", "prefab": "checkpoint", "position": [16, 0, 0]})");

// Moves the bear straight to x instead of walking it, so checkpoints in between are not passed.
// The frames after it give the contact time to be noticed and saved.
void pass(test::Harness& h, float x) {
    test::move_bear(h, {x, 0.0f, 0.0f});
    h.frames(3);
}

TEST(Checkpoint, FreshStartCreatesNoCheckpointAndRestoresNothing) {
    test::Harness h;
    h.load_text(k_course);
    h.frames(2);
    EXPECT_TRUE(h.store().exists("chkpoint"));
    // The fallback of -1 tells a stored 0 from a missing key: a fresh start has to write the 0.
    EXPECT_EQ(h.store().read_int("chkpoint", -1), 0);
    EXPECT_NEAR(h.object("Player").transform().position().x, 0.0f, 0.01f);
    EXPECT_FALSE(game::enemy_script::update_enemy_pos);
}

TEST(Checkpoint, LastOnePassedWinsWhateverItsNumber) {
    test::Harness h;
    h.load_text(k_course);
    h.frames(2);
    pass(h, 12.0f);
    EXPECT_EQ(h.store().read_int("chkpoint"), 3);
    EXPECT_NEAR(h.store().read_float("x"), 12.0f, 0.05f);
    // Going back from 3 to 1 shows that the save follows the order of passing and does not keep
    // the highest number.
    pass(h, 4.0f);
    EXPECT_EQ(h.store().read_int("chkpoint"), 1);
    EXPECT_NEAR(h.store().read_float("x"), 4.0f, 0.05f);
    EXPECT_NEAR(h.store().read_float("y"), 0.0f, 0.1f);
    EXPECT_NEAR(h.store().read_float("z"), 0.0f, 0.01f);
    // Nothing here asks the store to save, so zero pending changes means that passing a checkpoint
    // has also written them out.
    EXPECT_EQ(h.store().pending_changes(), 0u);
}

TEST(Checkpoint, UnnamedCheckpointSavesThePlaceUnderTheNumberItHolds) {
    test::Harness h;
    // Seeds number 2 at x = 8, so that the later pass can show which of the two values changes.
    h.store().write_int("chkpoint", 2);
    h.store().write_float("x", 8.0f);
    h.load_text(k_course);
    h.frames(2);
    pass(h, 16.0f);
    // The number stays at the seeded 2 while x moves from 8 to 16: the place is saved even though
    // the name yields no number.
    EXPECT_EQ(h.store().read_int("chkpoint"), 2);
    EXPECT_NEAR(h.store().read_float("x"), 16.0f, 0.05f);
}

TEST(Checkpoint, StoredCheckpointPutsBearCameraAndNinjasBackOnTheFirstFrame) {
    test::Harness h;
    h.store().write_int("chkpoint", 2);
    h.store().write_float("x", 8.0f);
    h.store().write_float("y", 0.5f);
    h.store().write_float("z", 0.0f);
    h.load_text(k_course);
    // A single frame on purpose: a restore that came later would show the bear at the level's
    // start for a moment.
    h.frames(1);
    const engine::Vec3 bear = h.object("Player").transform().position();
    EXPECT_FLOAT_EQ(bear.x, 8.0f);
    // The saved height of 0.5 plus the lift of 1 that a revival adds.
    EXPECT_FLOAT_EQ(bear.y, 1.5f);
    const engine::Vec3 rig = h.object("Main Camera").transform().position();
    EXPECT_FLOAT_EQ(rig.x, 8.0f);
    EXPECT_FLOAT_EQ(rig.y, 3.5f); // the dummy rides 2 units above the bear
    EXPECT_FLOAT_EQ(rig.z, -14.0f);
    EXPECT_EQ(game::enemy_script::pos_enemy_int, 2);
    EXPECT_TRUE(game::enemy_script::update_enemy_pos);
    // Every checkpoint in the level has read the same stored place, not just number 2, and has
    // cleared its load flag after the restore.
    for (const char* name : {"checkpoint_01", "checkpoint_02", "checkpoint_03", "checkpoint_6"}) {
        const auto* c = h.object(name).get<game::checkpoint>();
        EXPECT_FLOAT_EQ(c->x, 8.0f) << name;
        EXPECT_FLOAT_EQ(c->y, 0.5f) << name;
        EXPECT_FALSE(c->load_chkpoint) << name;
    }
}

TEST(Checkpoint, MissingCoordinatesReadAsZero) {
    test::Harness h;
    // The course has no checkpoint 4 and no coordinates are stored. The bear goes to the origin
    // plus the lift of 1, and the number is still handed to the enemies.
    h.store().write_int("chkpoint", 4);
    h.load_text(k_course);
    h.frames(1);
    const engine::Vec3 bear = h.object("Player").transform().position();
    EXPECT_FLOAT_EQ(bear.x, 0.0f);
    EXPECT_FLOAT_EQ(bear.y, 1.0f);
    EXPECT_EQ(game::enemy_script::pos_enemy_int, 4);
}

TEST(Checkpoint, NonFiniteStoredCoordinateCountsAsMissing) {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (const char* key : {"x", "y", "z"}) {
        for (const float value : bad) {
            SCOPED_TRACE(std::string(key) + " = " + std::to_string(value));
            test::Harness h;
            h.store().write_int("chkpoint", 2);
            h.store().write_float("x", 8.0f);
            h.store().write_float("y", 0.5f);
            h.store().write_float("z", 0.25f);
            // Overwrites one of the three good values, so each round has a single bad coordinate
            // and two that must survive.
            h.store().write_float(key, value);
            h.load_text(k_course);
            h.frames(2);
            const engine::Vec3 bear = h.object("Player").transform().position();
            // Only the bad coordinate falls back to 0. With a bad y the bear stands at 0 + 1 = 1,
            // otherwise at 0.5 + 1 = 1.5.
            EXPECT_FLOAT_EQ(bear.x, key == std::string("x") ? 0.0f : 8.0f);
            EXPECT_NEAR(bear.y, key == std::string("y") ? 1.0f : 1.5f, 0.05f);
            EXPECT_FLOAT_EQ(bear.z, key == std::string("z") ? 0.0f : 0.25f);
            EXPECT_TRUE(h.log().contains("checkpoint on \"checkpoint_01\": saved \"" + std::string(key) +
                                         "\" is not a finite number; read as 0"));
            // Leaving the level tears the physics world down with the bear in it.
            h.load_text(k_course, "NEXT");
            h.frames(2);
        }
    }
}

TEST(Checkpoint, RevivalsAlwaysPutTheBearOneUnitAboveThePointPassed) {
    test::Harness h;
    h.load_text(k_course);
    h.frames(2);
    test::move_bear(h, {8.0f, 0.3f, 0.0f});
    h.frames(3);
    ASSERT_EQ(h.store().read_int("chkpoint"), 2);
    // Read back instead of assumed to be 0.3, since the bear may have sunk a little before the
    // save.
    const float passed_y = h.store().read_float("y");
    // Repeated loads expose a lift that adds up: if a revival saved its own raised place, the
    // height would climb by one unit with every load.
    for (int load = 1; load <= 5; ++load) {
        SCOPED_TRACE("load " + std::to_string(load));
        h.load_text(k_course);
        h.frames(1);
        EXPECT_NEAR(h.object("Player").transform().position().y, passed_y + 1.0f, 1e-4f);
        // The bear lands inside the checkpoint it was put back at; that is no pass.
        h.seconds(1.0f);
        EXPECT_FLOAT_EQ(h.store().read_float("y"), passed_y);
        EXPECT_FLOAT_EQ(h.store().read_float("x"), 8.0f);
    }
    // Walking out and back in is a pass again.
    test::move_bear(h, {2.0f, 0.0f, 0.0f});
    h.frames(3);
    // Comes back at 8.5 and not 8, so a new save can be told from the old one.
    test::move_bear(h, {8.5f, 0.1f, 0.0f});
    h.frames(3);
    EXPECT_NEAR(h.store().read_float("x"), 8.5f, 0.05f);
}

// A checkpoint belongs to the level it was passed in: that level resumes at
// it, any other starts at its own start with its title, as if none were kept.
TEST(Checkpoint, OnlyTheLevelThatSavedItResumesThere) {
    test::Harness h;
    h.load("LVL_01");
    h.frames(1);
    // Taken before anything is saved, as the reference for the bear's place when LVL_01 is loaded
    // again at the end.
    const engine::Vec3 level_one_start = h.object("Player").transform().position();
    h.load("LVL_02");
    h.frames(2);
    const engine::Vec3 passed = h.object("checkpoint_02").transform().position();
    test::move_bear(h, passed);
    h.frames(3);
    // The rest of the test means nothing without a saved checkpoint, so it stops here if the pass
    // was not recorded.
    ASSERT_EQ(h.store().read_int("chkpoint"), 2);
    EXPECT_EQ(h.store().read_string("chkpoint_scene"), "LVL_02");

    h.load("LVL_02");
    h.frames(1);
    EXPECT_NEAR(h.object("Player").transform().position().x, passed.x, 0.05f);
    // A resumed level skips its title, so the intro tells a resume from a fresh start apart from
    // the bear's position.
    EXPECT_FALSE(h.active("HUD/Intro"));

    h.load("LVL_01");
    h.frames(1);
    const engine::Vec3 bear = h.object("Player").transform().position();
    EXPECT_NEAR(bear.x, level_one_start.x, 0.01f);
    EXPECT_NEAR(bear.y, level_one_start.y, 0.01f);
    EXPECT_TRUE(h.active("HUD/Intro"));
    // Loading a level other than the one that saved sets the number back to 0, and the change is
    // already written out.
    EXPECT_EQ(h.store().read_int("chkpoint", -1), 0);
    EXPECT_EQ(h.store().pending_changes(), 0u);

    // Cleared, not kept aside: back in its own level there is nothing to resume.
    h.load("LVL_02");
    h.frames(1);
    EXPECT_TRUE(h.active("HUD/Intro"));
}

} // namespace
