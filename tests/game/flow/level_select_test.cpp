/*
 * Loads the LEVEL scene with chosen stored values and checks which buttons can be pressed, which
 * covers hide the panels and what the marks and labels say. Values are written before the load,
 * and one frame then lets the scripts apply them to the buttons and covers. Purchases arrive
 * another way, through static flags that the level select picks up, stores and lowers while it is
 * shown. Progress is held in two keys, a count in level_finish and one bit per level in
 * levels_done.
 */
#include "game/flow/Level.hpp"
#include "game/flow/level_numbers.hpp"
#include "game/flow/panel_level.hpp"
#include "engine/ui/button.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

constexpr const char* k_levels = "Canvas/LevelSelect/Levels/Button_";
constexpr const char* k_cover1 = "Canvas/LevelSelect/Panel1Cover";
constexpr const char* k_cover2 = "Canvas/LevelSelect/Panel2Cover";

// Pads the number to the two digits used in the button names. The button has to exist, as the
// lookup is used unchecked.
bool interactable(test::Harness& h, int level) {
    const std::string n = (level < 10 ? "0" : "") + std::to_string(level);
    return h.object(k_levels + n).get<engine::Button>()->interactable;
}

TEST(LevelSelect, FreshInstallCreatesKeysLocksLevelsTwoToSixAndCoversBothPanels) {
    test::Harness h;
    h.load("LEVEL");
    h.frames(1);
    for (const char* key : {"level_finish", "panel1", "panel2"}) {
        EXPECT_TRUE(h.store().exists(key)) << key;
        // The default of -1 shows that a 0 was really stored and isn't just the answer for a
        // missing key.
        EXPECT_EQ(h.store().read_int(key, -1), 0) << key;
    }
    EXPECT_TRUE(interactable(h, 1));
    for (int level = 2; level <= 6; ++level) EXPECT_FALSE(interactable(h, level)) << level;
    EXPECT_TRUE(h.active(k_cover1));
    EXPECT_TRUE(h.active(k_cover2));
}

TEST(LevelSelect, LevelFinishOpensThatManyButtonsFromLevelTwo) {
    // Value stored, then whether buttons 2..6 can be pressed; values outside
    // 0..5 keep the scene's setting (interactable).
    struct Case {
        int stored;
        std::array<bool, 5> open;
    };
    // A stored 3 means that levels 1 to 3 are finished, so 2, 3 and 4 are open. 6 and -1 match no
    // rule and lock nothing.
    const Case cases[] = {
        {0, {false, false, false, false, false}}, {1, {true, false, false, false, false}},
        {3, {true, true, true, false, false}},    {5, {true, true, true, true, true}},
        {6, {true, true, true, true, true}},      {-1, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        test::Harness h;
        h.store().write_int("level_finish", c.stored);
        h.load("LEVEL");
        h.frames(1);
        // The static takes the stored number as it is, even outside 0 to 5.
        EXPECT_EQ(game::Level::level_finish, c.stored);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(interactable(h, i + 2), c.open[i]) << "stored " << c.stored << ", level " << i + 2;
    }
}

// Opposite values in the two keys would reveal a cover that follows the wrong one.
TEST(LevelSelect, StoredPanelsDecideTheCoversEachOnItsOwn) {
    test::Harness h;
    h.store().write_int("panel1", 0);
    h.store().write_int("panel2", 1);
    h.load("LEVEL");
    h.frames(1);
    EXPECT_TRUE(h.active(k_cover1));
    EXPECT_FALSE(h.active(k_cover2));
    EXPECT_EQ(game::panel_level::int_panel1, 0);
    EXPECT_EQ(game::panel_level::int_panel2, 1);
}

TEST(LevelSelect, BuyingAPanelWhileShownRemovesItsCoverWithinOneFrameAndForLaterVisits) {
    test::Harness h;
    h.load("LEVEL");
    h.frames(1);
    ASSERT_TRUE(h.active(k_cover1));
    // Stands in for a purchase completed while the level select is showing. A single frame must
    // remove the cover, store and save the panel and lower the flag.
    game::panel_level::pan1_beli = true;
    h.frames(1);
    EXPECT_FALSE(h.active(k_cover1));
    EXPECT_TRUE(h.active(k_cover2));
    EXPECT_FALSE(game::panel_level::pan1_beli);
    EXPECT_EQ(h.store().read_int("panel1"), 1);
    EXPECT_EQ(h.store().pending_changes(), 0u);
    EXPECT_EQ(game::panel_level::int_panel1, 1);

    // The flag is down by now, so on this visit only the stored value can keep the cover away.
    h.load("LEVEL");
    h.frames(1);
    EXPECT_FALSE(h.active(k_cover1));
}

TEST(LevelSelect, PurchaseRaisedElsewhereWaitsForTheLevelSelect) {
    test::Harness h;
    h.load("MENU");
    // The flag is static, so it outlives the change of scene; nothing in MENU uses it up.
    game::panel_level::pan2_beli = true;
    h.frames(2);
    EXPECT_TRUE(game::panel_level::pan2_beli);
    h.load("LEVEL");
    h.frames(1);
    EXPECT_FALSE(h.active(k_cover2));
    EXPECT_EQ(h.store().read_int("panel2"), 1);
    EXPECT_FALSE(game::panel_level::pan2_beli);
}

// The buttons are one prefab with their number and level set on each: every
// level has one, showing its own number and opening its own level.
// Finished levels are marked, whether kept one by one or, in older saves,
// only as the count that opened the next; a locked one says what opens it.
TEST(LevelSelect, FinishedLevelsAreMarkedAndLockedOnesSayWhatOpensThem) {
    test::Harness h;
    h.store().write_int("level_finish", 2);
    // Bit level - 1 stands for a level, so the value is 1 + 256 = 257. Level 2 is left out on
    // purpose: only the count of 2 above can mark it.
    h.store().write_int("levels_done", (1 << 0) | (1 << 8)); // levels 1 and 9
    h.load("LEVEL");
    h.frames(1);
    const auto done = [&](int level) {
        return h.active(k_levels + std::string(level < 10 ? "0" : "") + std::to_string(level) + "/Done");
    };
    // The fixed "0" makes this good for levels 1 to 9 only.
    const auto lock = [&](int level) { return std::string(k_levels) + "0" + std::to_string(level) + "/Lock"; };
    EXPECT_TRUE(done(1));
    EXPECT_TRUE(done(2)) << "counted by the older key";
    EXPECT_FALSE(done(3));
    EXPECT_TRUE(done(9));
    EXPECT_FALSE(h.active(lock(3))) << "open";
    // A count of 2 opens levels 2 and 3, so 4 is the first locked one and names the level before
    // it.
    EXPECT_TRUE(h.active(lock(4)));
    EXPECT_EQ(h.text(lock(4)), "FINISH 3");
}

TEST(LevelSelect, EachButtonShowsItsNumberAndOpensItsLevel) {
    for (int level = 1; level <= game::k_level_count; ++level) {
        // A click leaves a scene request behind, so each level gets a new harness.
        test::Harness h;
        // With both panels bought and five levels finished, no lock or cover stands in the way of
        // a click.
        for (const char* key : {"panel1", "panel2"}) h.store().write_int(key, 1);
        h.store().write_int("level_finish", 5);
        h.load("LEVEL");
        h.frames(1);
        const std::string n = (level < 10 ? "0" : "") + std::to_string(level);
        EXPECT_EQ(h.text(k_levels + n + "/Label"), std::to_string(level));
        ASSERT_TRUE(h.click(k_levels + n)) << level;
        EXPECT_EQ(h.engine().pending_scene(), "LVL_" + n);
    }
    test::Harness h;
    h.load("LEVEL");
    // No button may exist past the last level. The number is used unpadded, which fits the button
    // names only while it has two digits.
    EXPECT_EQ(h.scene().find(k_levels + std::to_string(game::k_level_count + 1)), nullptr);
}

} // namespace
