/*
 * Runs the level-flow controller inside a loaded scene and checks what it leaves behind: the scene
 * asked for, stored integers, log lines and static flags. Scene changes come in two steps: a call
 * sets pending_scene, and the next frame makes that scene the current one, so a test either reads
 * the request at once or runs a frame and reads the scene's name. The current level number lives
 * both in the store and in the static scene_int. Panel rules and the back key are tables of cases,
 * each sharing one test body.
 */
#include "game/flow/LVL_controller.hpp"

#include "engine/store/store.hpp"
#include "game/player/life_script.hpp"
#include "game/services/manual_review.hpp"
#include "tests/support/case_names.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

namespace {

using game::LVL_controller;

class LvlControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The frame after the load lets the scene's scripts run once; the fresh-install test
        // depends on it to find scene_int already stored.
        h.load("MENU");
        h.frames(1);
    }
    // Looked up on every call, so the reference belongs to the scene loaded at that moment: MENU
    // at first, LVL_12 in the revive test. Don't keep it across a load.
    LVL_controller& controller() { return *h.object("LVL_controller").get<LVL_controller>(); }
    test::Harness h;
};

TEST_F(LvlControllerTest, FreshInstallCreatesSceneIntAndCheckLevelLoadsNothing) {
    EXPECT_TRUE(h.store().exists("scene_int"));
    EXPECT_EQ(h.store().read_int("scene_int"), 0);
    // A stored 0 names no level, so there is nothing to resume and no scene is asked for.
    controller().check_level();
    EXPECT_FALSE(h.engine().pending_scene().has_value());
}

TEST_F(LvlControllerTest, LevelNumbering) {
    EXPECT_EQ(LVL_controller::scene_name_for(1), "LVL_01");
    EXPECT_EQ(LVL_controller::scene_name_for(18), "LVL_18");
    EXPECT_EQ(LVL_controller::scene_name_for(19), "REWARDS");
    // 0 and 20 are the nearest numbers outside 1 to 19; out-of-range input gives an empty name
    // instead of an error.
    for (int n : {0, 20, -1, 99}) EXPECT_EQ(LVL_controller::scene_name_for(n), "") << n;
}

// One press of a level control with a given panel value. As the fixture starts in MENU, an
// expected scene of "MENU" means that nothing was loaded.
struct PanelCase {
    int level;
    const char* key;
    int value; // -1: absent
    const char* scene;
};
// A missing value is printed as a word because gtest parameter names can't hold a minus sign: {7,
// "panel1", -1} becomes Level7_panel1_absent.
void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << "Level" << c.level << "_" << c.key << "_" << (c.value < 0 ? "absent" : std::to_string(c.value));
}

class PanelRules : public LvlControllerTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelRules, PanelLevelsNeedTheirPanel) {
    const auto& c = GetParam();
    if (c.value >= 0) h.store().write_int(c.key, c.value);
    // The operation is found by its two-digit name, so one body serves all the cases: 7 calls
    // scene_07 and 13 calls scene_13.
    const std::string op = "scene_" + std::string(c.level < 10 ? "0" : "") + std::to_string(c.level);
    auto* type = h.engine().registry().find("LVL_controller");
    type->operation(op)->call(controller(), {});
    h.frames(1);
    EXPECT_EQ(h.scene().name(), c.scene);
    // The level number is checked only where a level started; for LEVEL and MENU nothing is
    // claimed about it.
    if (std::string(c.scene).starts_with("LVL_")) {
        EXPECT_EQ(h.store().read_int("scene_int"), c.level);
        EXPECT_EQ(LVL_controller::scene_int, c.level);
    }
}

// Level 7 depends on panel1 and level 13 on panel2: missing or 0 leads to the level select, 1
// starts the level, and 2 matches neither, so MENU stays. Level 8 starts with no panel stored, so
// it has no check of its own.
INSTANTIATE_TEST_SUITE_P(Cases, PanelRules,
                         ::testing::Values(PanelCase{7, "panel1", -1, "LEVEL"}, PanelCase{7, "panel1", 1, "LVL_07"},
                                           PanelCase{7, "panel1", 2, "MENU"}, PanelCase{8, "panel1", -1, "LVL_08"},
                                           PanelCase{13, "panel2", 0, "LEVEL"}, PanelCase{13, "panel2", 1, "LVL_13"},
                                           PanelCase{1, "panel1", -1, "LVL_01"}),
                         test::NamedByPrinter());

TEST_F(LvlControllerTest, RewardsWritesTwentyAndCheckLevelThereLoadsNothing) {
    controller().rewards();
    h.frames(1);
    EXPECT_EQ(h.scene().name(), "REWARDS");
    // 20 is one past the 19 that scene_name_for turns into REWARDS. It has no scene name, and
    // check_level asks for nothing when it finds it.
    EXPECT_EQ(h.store().read_int("scene_int"), 20);
    h.frames(1);
    EXPECT_EQ(LVL_controller::scene_int, 20);
    controller().check_level();
    EXPECT_FALSE(h.engine().pending_scene().has_value());
}

TEST_F(LvlControllerTest, ClaimRewardCountsToSixThenStaysSilent) {
    for (int press = 1; press <= 8; ++press) controller().claim_reward();
    EXPECT_EQ(h.store().read_int("exit"), 6);
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(h.log().count("COUNT: " + std::to_string(n)), 1) << n;
    // Counting the bare prefix would also catch a seventh line with some other number, which the
    // loop above can't see.
    EXPECT_EQ(h.log().count("COUNT: "), 6);
}

TEST_F(LvlControllerTest, RateusOpensTheStoreOrWarnsOnAnEmptyAddress) {
    // The empty address must come first: a successful call stores review and raises go_review,
    // after which a failure that leaves them alone could no longer be told apart.
    controller().store_link.clear();
    controller().Rateus();
    EXPECT_TRUE(h.log().contains("Unable to open URL"));
    EXPECT_FALSE(h.store().exists("review"));
    EXPECT_FALSE(game::manual_review::go_review);
    controller().store_link = "https://example.org/bearblade";
    controller().Rateus();
    EXPECT_TRUE(h.log().contains("https://example.org/bearblade"));
    EXPECT_EQ(h.store().read_int("review"), 1);
    EXPECT_TRUE(game::manual_review::go_review);
}

TEST_F(LvlControllerTest, ReviveControlsRaiseTheirFlagAndReloadTheRunningLevel) {
    h.load("LVL_12");
    h.frames(1);
    // Differs from the running LVL_12 on purpose, so the reload is shown to follow the scene that
    // is running and not this number.
    LVL_controller::scene_int = 3;
    controller().medic_klik();
    EXPECT_TRUE(game::life_script::klik_medic);
    EXPECT_EQ(h.engine().pending_scene(), "LVL_12");
    // Carries out the first reload, so the request checked below comes from watchads_klik and
    // isn't left over from medic_klik.
    h.frames(1);
    LVL_controller::scene_int = 0;
    controller().watchads_klik();
    EXPECT_TRUE(game::life_script::klik_watchads);
    EXPECT_EQ(h.engine().pending_scene(), "LVL_12");
}

struct BackKeyCase {
    float second_press; // seconds after the first; < 0: no second press
    bool quits;
};
// Adding 0.5 before the cast rounds to the nearest millisecond, so 0.4 with a quit prints as
// SecondPressAfter400msQuits.
void PrintTo(const BackKeyCase& c, std::ostream* os) {
    if (c.second_press < 0.0f)
        *os << "NoSecondPress";
    else
        *os << "SecondPressAfter" << static_cast<int>(c.second_press * 1000.0f + 0.5f) << "ms";
    *os << (c.quits ? "Quits" : "Stays");
}

class BackKey : public LvlControllerTest, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKey, DoublePressWithinHalfASecondQuits) {
    // One complete tap: a single engine frame sees the key down and it is up again before the next
    // tap, so a second call counts as a new press and not as a held key.
    auto press = [&] {
        h.engine().input().begin_frame();
        h.engine().input().press_key("Escape");
        h.engine().frame(test::Harness::k_frame);
        h.engine().input().release_key("Escape");
    };
    press();
    EXPECT_TRUE(h.active("Canvas/DoubleExit"));
    EXPECT_FALSE(h.engine().quit_requested());
    if (GetParam().second_press >= 0.0f) {
        h.seconds(GetParam().second_press);
        press();
    }
    h.frames(1);
    EXPECT_EQ(h.engine().quit_requested(), GetParam().quits);
    // Longer than the half-second window, so the notice must be gone in each case, even after a
    // quit request, since frames still run then.
    h.seconds(0.6f);
    EXPECT_FALSE(h.active("Canvas/DoubleExit"));
}

// The notice names what a desktop player presses; touch keeps the scene's words.
TEST_F(LvlControllerTest, TheQuitNoticeSpeaksOfTheLastDeviceUsed) {
    // Read before the first press, while the label still holds the scene's own words.
    const std::string touch_words = h.text("Canvas/DoubleExit/Label");
    struct Case {
        engine::InputDevice device;
        std::string words;
    };
    for (const Case& c : {Case{engine::InputDevice::keyboard, "Press Esc again to quit"},
                          Case{engine::InputDevice::gamepad, "Press B again to quit"},
                          Case{engine::InputDevice::pointer, touch_words}}) {
        h.engine().input().begin_frame();
        h.engine().input().set_device_in_use(c.device);
        // The key is Escape for all three devices; only the device in use changes the words.
        h.engine().input().press_key("Escape");
        h.engine().frame(test::Harness::k_frame);
        h.engine().input().release_key("Escape");
        EXPECT_EQ(h.text("Canvas/DoubleExit/Label"), c.words);
        // Lets the window run out, so the next case's Escape is again a first press and not the
        // second one that quits.
        h.seconds(0.6f);
    }
}

// NEXT after level N starts level N + 1 where it is open, else the level select.
TEST_F(LvlControllerTest, NextStartsTheFollowingLevelWhereItIsOpen) {
    struct Case {
        int finished;
        int level_finish;
        int panel1;
        const char* scene;
    };
    // Level 4 is closed while level_finish is 1, and level 7 while panel1 is 0. After 18 comes the
    // level select, although 19 has a scene name of its own.
    for (const Case& c : {Case{1, 1, 0, "LVL_02"}, Case{5, 5, 0, "LVL_06"}, Case{3, 1, 0, "LEVEL"},
                          Case{6, 5, 0, "LEVEL"}, Case{6, 5, 1, "LVL_07"}, Case{18, 5, 1, "LEVEL"}}) {
        // Cases share one harness, so each goes back to MENU and writes both keys again over the
        // previous case's values.
        h.load("MENU");
        h.store().write_int("level_finish", c.level_finish);
        h.store().write_int("panel1", c.panel1);
        // next_level counts on from this static. It is set after the load, so nothing done while
        // loading can replace it.
        LVL_controller::scene_int = c.finished;
        controller().next_level();
        h.frames(1);
        EXPECT_EQ(h.scene().name(), c.scene) << "after level " << c.finished;
    }
}

// 0.4 and 0.6 lie on either side of the half second; the exact limit isn't tested. A single press
// only shows the notice.
INSTANTIATE_TEST_SUITE_P(Cases, BackKey,
                         ::testing::Values(BackKeyCase{0.4f, true}, BackKeyCase{0.0f, true}, BackKeyCase{0.6f, false},
                                           BackKeyCase{-1.0f, false}),
                         test::NamedByPrinter());

} // namespace
