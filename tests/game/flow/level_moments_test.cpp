/*
 * Follows the two moments that stop the world in a level, the title at the start and the banner at
 * the finish, through the engine's time scale: 0 while held, 1 when given back. The moments run
 * out although the scale is 0, so they are timed apart from the world they stop. Pausing stops the
 * same world, and the later tests check that the two don't undo each other's hold. hold_time is
 * static and has to be raised before the level loads.
 */
#include "game/flow/level_moments.hpp"

#include "engine/ui/text.hpp"
#include "game/flow/pause_menu.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/level_fixture.hpp"

#include <gtest/gtest.h>

namespace {

const std::string k_level = test::level_fixture(R"(
    {"name": "Finish", "prefab": "finish", "position": [6, 0, 0]},
    {"name": "Settings", "prefab": "settings_menu"},
    {"name": "PauseMenu", "prefab": "pause_menu"})");

// The real game's moments, which hold the world still.
struct Moments : ::testing::Test {
    test::Harness h;
    // Raised once the harness exists; the pause test builds its own harnesses and raises it again
    // after each.
    void SetUp() override { game::level_moments::hold_time = true; }
    float scale() { return h.engine().time().scale; }
    void touch_finish() {
        test::move_bear(h, {5.2f, 0.0f, 0.0f});
        h.frames(2);
    }
};

TEST_F(Moments, TheTitleHoldsTheWorldStillThenFadesAsControlComes) {
    h.load_text(k_level, "LVL_07");
    h.frames(1);
    EXPECT_EQ(h.text("HUD/Intro/Title"), "LEVEL 7");
    EXPECT_TRUE(h.active("HUD/Intro"));
    EXPECT_EQ(scale(), 0.0f);
    // Lifted 3 units off the floor, the bear would start falling as soon as the world ran.
    test::move_bear(h, {0.0f, 3.0f, 0.0f});
    // The title holds for about a second and a half: 1.4 seconds is still inside it, and the 0.2
    // added below passes its end.
    h.seconds(1.4f);
    EXPECT_EQ(scale(), 0.0f);
    EXPECT_FLOAT_EQ(h.object("Player").transform().position().y, 3.0f) << "nothing falls while the title shows";
    h.seconds(0.2f);
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_TRUE(h.active("HUD/Intro")) << "still fading";
    h.seconds(1.0f);
    EXPECT_LT(h.object("Player").transform().position().y, 3.0f);
    EXPECT_FALSE(h.active("HUD/Intro"));
}

TEST_F(Moments, ALevelResumedAtACheckpointGoesOnAtOnce) {
    // Must be stored before the load; a checkpoint above 0 means that the level was already under
    // way, so the title is skipped.
    h.store().write_int("chkpoint", 2);
    h.load_text(k_level, "LVL_07");
    h.frames(1);
    EXPECT_FALSE(h.active("HUD/Intro"));
    EXPECT_EQ(scale(), 1.0f);
}

TEST_F(Moments, TheFinishShowsItsBannerAndHoldsTheWorldAMoment) {
    h.load_text(k_level, "LVL_07");
    // Long enough for the title and its fade to end, so a scale of 0 after the touch can only come
    // from the banner.
    h.seconds(2.5f);
    ASSERT_EQ(scale(), 1.0f);
    EXPECT_FALSE(h.active("HUD/Finish banner"));
    touch_finish();
    EXPECT_TRUE(h.active("HUD/Finish banner"));
    EXPECT_TRUE(h.active("Finish/Canvas/Button next"));
    // The banner's hold lasts about a second: 0.8 is inside it and 1.1 is past it. The banner
    // itself stays up longer than the hold.
    h.seconds(0.8f);
    EXPECT_EQ(scale(), 0.0f);
    h.seconds(0.3f);
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_TRUE(h.active("HUD/Finish banner"));
}

// A pause holds the title and the banner where they are: the world stays
// still through it, and what was left of the moment plays after it.
TEST_F(Moments, APauseHoldsTheTitleAndTheBannerWhereTheyAre) {
    struct Case {
        const char* moment;
        bool finish;
        const char* shown;
    };
    for (const Case c : {Case{"title", false, "HUD/Intro"}, Case{"banner", true, "HUD/Finish banner"}}) {
        SCOPED_TRACE(c.moment);
        test::Harness run;
        game::level_moments::hold_time = true;
        run.load_text(k_level, "LVL_07");
        run.frames(1);
        // The banner case first has to outlast the title, or the two holds would overlap.
        if (c.finish) {
            run.seconds(2.5f);
            test::move_bear(run, {5.2f, 0.0f, 0.0f});
            run.frames(2);
        }
        run.seconds(c.finish ? 0.5f : 1.0f); // half a second of the moment left
        auto* pause = run.scene().find_script<game::pause_menu>();
        pause->pause();
        // Longer than either whole moment, so if paused time counted, the moment would be over on
        // resuming.
        run.seconds(3.0f);
        pause->resume();
        // Resuming has to bring back the scale found when pausing, here 0, and not simply set it
        // to 1.
        EXPECT_EQ(run.engine().time().scale, 0.0f) << "the pause gave the world its time back";
        EXPECT_TRUE(run.active(c.shown));
        // With half a second left, 0.4 is still held and 0.6 in total is past the end.
        run.seconds(0.4f);
        EXPECT_EQ(run.engine().time().scale, 0.0f) << "the pause's time was counted into the moment";
        run.seconds(0.2f);
        EXPECT_EQ(run.engine().time().scale, 1.0f);
    }
}

// A scene left during a moment, paused or not, leaves the next one running.
TEST_F(Moments, NoSceneAfterALevelIsLeftStill) {
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "not paused");
        h.load_text(k_level, "LVL_07");
        h.frames(1);
        ASSERT_EQ(scale(), 0.0f);
        if (paused) h.scene().find_script<game::pause_menu>()->pause();
        // An empty scene has no script that could set the scale, so leaving the level must itself
        // give time back.
        h.load_text(R"({"objects": []})");
        EXPECT_EQ(scale(), 1.0f);
    }
}

} // namespace
