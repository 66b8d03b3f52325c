/*
 * Kills the bear in the first level and checks what the level looks like once it is back:
 * position, lives, kits, enemies and controls. Requests to revive or restart travel in static
 * flags, while lives, kits and the checkpoint are kept under saved keys, so both outlast a scene
 * reload. A typical test starts the level, moves the bear onto an object by name, presses a revive
 * button or waits for the restart, and then inspects the reloaded scene. Frames have to run
 * between these steps, because contacts and requests take effect as the game updates.
 */
#include "game/enemies/enemy_script.hpp"
#include "game/flow/LVL_controller.hpp"
#include "game/player/life_script.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/level_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using game::life_script;

// Level 1 as the player meets it: started from the level select, so the
// controller knows its number.
void start_level_one(test::Harness& h) {
    // Has to be in the store before the load, as the controller finds its level number there.
    h.store().write_int("scene_int", 1);
    h.load("LVL_01");
    h.frames(2);
}

engine::Vec3 at(test::Harness& h, const char* path) { return h.object(path).transform().position(); }

// Places the bear at the object instead of walking it: same x plus dx, a little above its y, and z
// 0. The three frames let the contact be noticed and acted on, so callers can check the outcome
// straight away.
void walk_to(test::Harness& h, const char* path, float dx = 0.0f) {
    const engine::Vec3 p = at(h, path);
    test::move_bear(h, {p.x + dx, p.y + 0.05f, 0.0f});
    h.frames(3);
}

// The revive request is seen by the dying level (in the button's frame) or,
// had the button come after its update, by the reloaded level's first frame.
// Either way this returns after the reloaded level's first frame.
void revive(test::Harness& h, const char* button, bool& flag, bool in_dying_level) {
    if (in_dying_level) {
        // An ASSERT that fails in here leaves this helper and not the calling test, which would
        // carry on with its own checks.
        ASSERT_TRUE(h.click(button));
        h.frames(1);
        ASSERT_EQ(h.scene().name(), "LVL_01");
        EXPECT_FALSE(flag);
    } else {
        flag = true;
        h.load("LVL_01");
    }
    h.frames(1);
}

TEST(Revival, AfterFireTheBearIsBackAtTheCheckpointWithFiveLives) {
    for (const bool in_dying_level : {true, false}) {
        SCOPED_TRACE(in_dying_level ? "handled by the dying level" : "handled by the reloaded level");
        test::Harness h;
        start_level_one(h);
        walk_to(h, "checkpoint_02");
        ASSERT_EQ(h.store().read_int("chkpoint"), 2);
        // The place saved by the checkpoint is read before the fire, so the later comparison is
        // with what was stored while the bear was alive.
        const float x = h.store().read_float("x");
        const float y = h.store().read_float("y");
        walk_to(h, "Fire");
        ASSERT_TRUE(h.active("HUD/Button watch"));
        // Fire takes all the lives at once, unlike an ordinary hit, which takes one.
        ASSERT_EQ(h.store().read_int("health_int"), 0);

        revive(h, "HUD/Button watch", life_script::klik_watchads, in_dying_level);
        const engine::Vec3 bear = at(h, "Player");
        EXPECT_NEAR(bear.x, x, 1e-4f);
        // The bear returns one unit above the saved height and falls the rest, so a checkpoint
        // saved at y = 2 puts it at y = 3.
        EXPECT_NEAR(bear.y, y + 1.0f, 1e-4f);
        // The camera is measured against this child of the bear, not against the bear's own
        // position.
        const engine::Vec3 dummy = at(h, "Player/dummy");
        const engine::Vec3 rig = at(h, "Main Camera");
        // The rig jumped there; a follow camera may already have eased it a little.
        EXPECT_NEAR(rig.x, dummy.x, 0.3f);
        EXPECT_NEAR(rig.y, dummy.y, 0.3f);
        // The enemies are asked to take their places for the same checkpoint, number 2, and that
        // request is still raised at this point.
        EXPECT_EQ(game::enemy_script::pos_enemy_int, 2);
        EXPECT_TRUE(game::enemy_script::update_enemy_pos);
        EXPECT_EQ(h.store().read_int("health_int"), 5);
        EXPECT_TRUE(h.active("HUD/Lives/life05"));
        EXPECT_FALSE(h.active("HUD/Button watch"));
        EXPECT_FALSE(life_script::klik_watchads);
        EXPECT_TRUE(h.active("Player"));
    }
}

TEST(Revival, MedicButtonSpendsOneKit) {
    for (const bool in_dying_level : {true, false}) {
        SCOPED_TRACE(in_dying_level ? "handled by the dying level" : "handled by the reloaded level");
        test::Harness h;
        // With two kits at the start, one left at the end shows that a single kit was paid,
        // whichever level handled the request.
        h.store().write_int("medic", 2);
        start_level_one(h);
        walk_to(h, "Fire");
        ASSERT_TRUE(h.active("HUD/Button medic"));
        revive(h, "HUD/Button medic", life_script::klik_medic, in_dying_level);
        EXPECT_EQ(h.store().read_int("medic"), 1);
        EXPECT_EQ(h.text("HUD/Medic/Count"), "1");
        EXPECT_EQ(h.store().read_int("health_int"), 5);
        EXPECT_FALSE(h.active("HUD/Button medic"));
        EXPECT_FALSE(life_script::klik_medic);
    }
}

TEST(Revival, TakenKitStaysGoneAfterDeathAndComesBackAfterTheFinish) {
    test::Harness h;
    start_level_one(h);
    walk_to(h, "MedicKit");
    h.seconds(1.2f);
    walk_to(h, "Fire");
    revive(h, "HUD/Button watch", life_script::klik_watchads, true);
    // The reload builds the scene again, so the kit stays hidden only because its taking was
    // remembered; otherwise it could be collected after each death.
    EXPECT_FALSE(h.active("MedicKit"));
    EXPECT_EQ(h.store().read_int("medic"), 1);
    EXPECT_EQ(h.text("HUD/Medic/Count"), "1");

    // Stops 0.8 short of the finish's own x.
    walk_to(h, "Finish", -0.8f);
    EXPECT_TRUE(h.active("Finish/Canvas/Button next"));
    EXPECT_EQ(h.store().read_int("level_finish"), 1);
    // Loading again after the finish is a new run: the kit is back in its place, the one already
    // owned is kept, and the bear starts near x = 0.
    h.load("LVL_01");
    h.frames(2);
    EXPECT_TRUE(h.active("MedicKit"));
    EXPECT_EQ(h.store().read_int("medic"), 1);
    EXPECT_NEAR(at(h, "Player").x, 0.0f, 0.5f);
}

TEST(Revival, DeathZoneRestartsTheLevelASecondLaterWithTheLivesItHad) {
    test::Harness h;
    start_level_one(h);
    walk_to(h, "checkpoint_01");
    // Brings the lives from 5 to 4 before the fall, so that the 4 found after the restart means
    // kept lives, where a revival would have refilled them to 5.
    life_script::kena_hit = true;
    h.frames(1);
    walk_to(h, "DeathZone");
    EXPECT_FALSE(h.active("Player"));
    // Lives remain after a fall, so no revive control is offered and the level restarts by itself.
    EXPECT_FALSE(h.active("HUD/Button watch"));
    // With the three frames of walk_to this is about 0.85 s after the fall, still before the
    // restart; the next 0.4 s passes the one second mark.
    h.seconds(0.8f);
    EXPECT_FALSE(h.active("Player"));
    h.seconds(0.4f);
    EXPECT_TRUE(h.active("Player"));
    EXPECT_EQ(h.store().read_int("health_int"), 4);
    EXPECT_TRUE(h.active("HUD/Lives/life04"));
    EXPECT_FALSE(h.active("HUD/Lives/life05"));
    EXPECT_NEAR(at(h, "Player").x, at(h, "checkpoint_01").x, 0.5f);
    EXPECT_FALSE(game::LVL_controller::restart_level);
}

TEST(Revival, AScreenChosenDuringTheFallWinsOverTheRestart) {
    test::Harness h;
    start_level_one(h);
    walk_to(h, "DeathZone");
    // Steps frame by frame and stops as soon as the request is seen, so the menu is asked for
    // before the next frame can act on it. The limit of 120 frames, two seconds, keeps a request
    // that never comes from hanging the test.
    for (int i = 0; i < 120 && !game::LVL_controller::restart_level; ++i) h.frames(1);
    ASSERT_TRUE(game::LVL_controller::restart_level);
    // The menu control, pressed in the frame the restart is handled.
    h.engine().load_scene("MENU");
    h.frames(2);
    EXPECT_EQ(h.scene().name(), "MENU");
}

TEST(Revival, LeftoverRestartRequestIsDroppedByTheNextLevel) {
    test::Harness h;
    // The flag is static, so one raised in an earlier scene would still be up when this level
    // starts.
    game::LVL_controller::restart_level = true;
    h.store().write_int("scene_int", 1);
    h.load("LVL_01");
    // A reload would build the scene afresh and put the marker back.
    h.object("Main Camera").transform().set_position({0.0f, 0.0f, 123.0f});
    h.frames(3);
    EXPECT_FLOAT_EQ(at(h, "Main Camera").z, 123.0f);
    EXPECT_FALSE(game::LVL_controller::restart_level);
}

TEST(Revival, ReviveControlsReloadTheRunningLevelWhateverLevelWasChosenLast) {
    struct Case {
        const char* what;
        int scene_int; // -1: absent, as on a fresh install started straight into the level
        const char* button;
        int medic;
    };
    const Case cases[] = {{"fresh install", -1, "HUD/Button watch", 0},
                          {"rewards chosen last", 20, "HUD/Button watch", 0},
                          {"another level chosen last", 5, "HUD/Button medic", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        // A negative value leaves the key unwritten, which is not the same as storing 0.
        if (c.scene_int >= 0) h.store().write_int("scene_int", c.scene_int);
        h.store().write_int("medic", c.medic);
        h.load("LVL_01");
        h.frames(2);
        walk_to(h, "Fire");
        ASSERT_FALSE(h.active("Player"));
        ASSERT_TRUE(h.click(c.button));
        h.frames(2);
        EXPECT_EQ(h.scene().name(), "LVL_01");
        EXPECT_TRUE(h.active("Player"));
        EXPECT_FALSE(h.active("Bear_RAGDOLL"));
        EXPECT_EQ(h.store().read_int("health_int"), 5);
        // Zero fits all three cases: the first two had no kit to begin with, and the third spends
        // its one on the revival.
        EXPECT_EQ(h.store().read_int("medic"), 0);
    }
}

} // namespace
