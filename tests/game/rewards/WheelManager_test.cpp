/*
 * Follows a prize wheel from the weighted draw to the coins in the shop. The winner is picked as
 * the spin starts; the turn, the stop and the prize display then play out over several seconds,
 * and a claim pays on the next frame and raises the spin count. Small wheels built from text check
 * the draw and the movement against known angles and values, while the REWARDS scene checks that
 * the buttons and the saved unpaid prize hold each spin to one payment. Seconds of frames must
 * therefore run between a spin and its claim.
 */
#include "game/rewards/WheelManager.hpp"

#include "engine/core/engine.hpp"
#include "game/rewards/BuyingSystem.hpp"
#include "game/rewards/ResourceTracker.hpp"
#include "game/rewards/spin_ads_button.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A wheel of `n` sections at 0, 360/n, ... degrees, section i worth 10 (i + 1)
// coins, with the prize row, the spin counter's buttons and a shop to credit.
std::string wheel_scene(int n, const std::string& extra = "") {
    std::string sections, items;
    // The angle uses whole-number division, which is exact for the sizes used here: 45 degrees
    // apart for 8 sections, 120 for 3. With n = 0 the loop is skipped, so nothing divides by zero
    // and both lists stay empty.
    for (int i = 0; i < n; ++i) {
        const std::string name = "Section" + std::to_string(i);
        if (i) sections += ",", items += ",";
        sections += R"({"name": ")" + name + R"(", "rotation": [0, 0, )" + std::to_string(i * 360 / n) +
                    R"(], "children": [{"name": "Picture", "position": [0, 2, 0], "scale": 0.5}]})";
        items += R"({"itemObject": "/Wheel/Disc/)" + name + R"(", "itemType": "Coin", "itemValue": )" +
                 std::to_string(10 * (i + 1)) + "}";
    }
    // `extra` lands right after the closing bracket of wheelItems, so when it isn't empty it must
    // begin with a comma. The onReward entry points back at the wheel, so the end of a spin leads
    // on to StartReward.
    return R"({"objects": [
        {"name": "Wheel", "components": [{"type": "WheelManager", "wheelItems": [)" +
           items + "]" + extra + R"(,
            "button": "/Claim", "onReward": [{"target": "/Wheel", "script": "WheelManager", "op": "StartReward"}]}],
         "children": [{"name": "Disc", "children": [)" +
           sections + R"(]}, {"name": "Pointer"}]},
        {"name": "Prizes", "components": [{"type": "ResourceTracker", "textMeshes": ["/Prizes/Coins"]}],
         "children": [{"name": "Coins", "components": [{"type": "Text"}]}]},
        {"name": "Spins", "components": [{"type": "spin_ads_button", "button_must_ads": "/Again",
                                          "button_go_spin": "/Spin", "button_stop_klik": "/Cover"}]},
        {"name": "Again"}, {"name": "Spin"}, {"name": "Cover"}, {"name": "Claim"},
        {"name": "Shop", "components": [{"type": "BuyingSystem", "PriceText": "/Balance", "medictext": "/Kits"}]},
        {"name": "Balance", "components": [{"type": "Text"}]},
        {"name": "Kits", "components": [{"type": "Text"}]}
    ]})";
}

struct Wheel : test::Harness {
    explicit Wheel(int n = 8, const std::string& extra = "") {
        load_text(wheel_scene(n, extra));
        frames(1);
    }
    game::WheelManager& wheel() { return *object("Wheel").get<game::WheelManager>(); }
    float disc_angle() {
        const float z = engine::to_euler(object("Wheel/Disc").transform().local_rotation()).z;
        // Folds the angle into -180 to 180, so a disc at 315 degrees reads as -45. Expected values
        // have to be folded in the same way before they are compared.
        return std::remainder(z, 360.0f);
    }
};

std::vector<game::WheelItem> weights(std::initializer_list<float> list) {
    std::vector<game::WheelItem> items;
    for (float w : list) items.push_back({.dropChance = w});
    return items;
}

TEST(WheelManager, DrawsOnBoundariesGoToTheEarlierSection) {
    struct Case {
        std::vector<game::WheelItem> items;
        float draw;
        int section;
    };
    // A section wins when the draw is not above the running sum of the weights up to and including
    // its own. Weights 1, 1, 2 give the sums 1, 2, 4: a draw of 1.0 goes to section 0, 1.5 to
    // section 1, and 4.5, beyond the total, to the last one. A zero weight repeats the sum before
    // it and is passed over, except at the front, where a draw of exactly 0 still picks it. An
    // empty list gives -1.
    const Case cases[] = {
        {weights({1, 1, 2}), 0.0f, 0}, {weights({1, 1, 2}), 1.0f, 0}, {weights({1, 1, 2}), 1.5f, 1},
        {weights({1, 1, 2}), 2.0f, 1}, {weights({1, 1, 2}), 4.0f, 2}, {weights({1, 1, 2}), 4.5f, 2},
        {weights({0, 1, 1}), 0.0f, 0}, {weights({1, 0, 1}), 1.0f, 0}, {weights({1, 0, 1}), 1.01f, 2},
        {weights({}), 0.0f, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(game::section_for_draw(c.items, c.draw), c.section) << "draw " << c.draw;
}

TEST(WheelManager, TenThousandSeededSpinsFollowTheWeights) {
    Wheel h(3);
    auto& wheel = h.wheel();
    wheel.wheelItems[0].dropChance = 1.0f;
    wheel.wheelItems[1].dropChance = 1.0f;
    wheel.wheelItems[2].dropChance = 2.0f;
    // A fixed seed makes the draws the same on each run, so the tolerance below cannot fail now
    // and then by chance.
    h.engine().random().seed(7);
    game::WheelResults results;
    for (int i = 0; i < 10000; ++i) wheel.PickWinningItem(&results);
    ASSERT_EQ(results.itemsWon.size(), 10000u);
    int third = 0;
    for (const auto& won : results.itemsWon) third += won.itemValue == 30;
    // Four standard deviations of a binomial(10000, 1/2): 200.
    EXPECT_NEAR(third, 5000, 200);
    // Each pick is both added to the results and kept as the current winner, so the last entry and
    // `winningItem` must match.
    EXPECT_EQ(wheel.winningItem->itemValue, results.itemsWon.back().itemValue);

    // The three sections differ in value but share the type Coin, and the summary groups by type,
    // so one line accounts for the 20 wins.
    wheel.SimulateTheWheel(20);
    EXPECT_TRUE(h.log().contains("Results from 20 won items:\nFound Coin 20 time(s).\n"));
}

TEST(WheelManager, ZeroWeightSectionInTheMiddleNeverWins) {
    Wheel h(3);
    // The zero weight is put in the middle on purpose, since there no draw can land on it. The
    // other two sections keep their chances.
    h.wheel().wheelItems[1].dropChance = 0.0f;
    game::WheelResults results;
    for (int i = 0; i < 2000; ++i) h.wheel().PickWinningItem(&results);
    for (const auto& won : results.itemsWon) ASSERT_NE(won.itemValue, 20);
}

TEST(WheelManager, SpinLandsTheWinnerUnderThePointerShowsAndPaysIt) {
    Wheel h;
    // The wheel's first scene is already loaded, so it is loaded again for the shop to read the
    // 1000 coins.
    h.store().write_int("coins", 1000);
    h.load_text(wheel_scene(8));
    h.frames(1);
    h.wheel().SpinTheWheel();
    ASSERT_TRUE(h.wheel().winningItem);
    const game::WheelItem won = *h.wheel().winningItem;
    EXPECT_TRUE(h.log().contains("Winning item: Coinx" + std::to_string(won.itemValue) + "\nTarget angle: "));
    EXPECT_TRUE(h.log().contains("No spin animation curves defined! Creating and using an example curve..."));
    EXPECT_EQ(h.wheel().spinCurves.size(), 1u);
    // No frame has run since the spin began, so the disc is still at its starting angle although
    // the winner is known.
    EXPECT_NEAR(h.disc_angle(), -45.0f, 0.01f);

    // Every spin lasts 3 seconds with the default times; the wheel keeps the
    // angle of its last frame, a hair short of -(angle) - 1 after three turns.
    h.seconds(3.0f);
    // For a winner at 90 degrees the disc rests at -91; for one at 225, -226 folds to 134.
    const float rest = std::remainder(-won.angle() - 1.0f, 360.0f);
    EXPECT_NEAR(h.disc_angle(), rest, 0.1f);
    EXPECT_EQ(h.wheel().rewardDisplay, nullptr);
    // The display does not exist at the moment the wheel stops. It appears within the next 1.1
    // seconds and takes the disc's place, and the same time again lets the picture grow to its
    // full size.
    h.seconds(1.1f);
    ASSERT_NE(h.wheel().rewardDisplay, nullptr);
    EXPECT_TRUE(h.wheel().rewardDisplay->active_in_hierarchy());
    EXPECT_FALSE(h.active("Wheel/Disc"));
    EXPECT_TRUE(h.log().contains("Creating an example curve to use for the reward..."));
    h.seconds(1.1f);
    auto& picture = *h.wheel().rewardDisplay->children().front();
    EXPECT_NEAR(picture.transform().local_scale().x, 2.5f, 0.01f);
    EXPECT_NEAR(picture.transform().local_position().y, 2.0f, 0.01f);

    h.wheel().ClaimReward();
    EXPECT_EQ(h.wheel().rewardDisplay, nullptr);
    EXPECT_NEAR(h.disc_angle(), -45.0f, 0.01f);
    EXPECT_EQ(h.text("Prizes/Coins"), std::to_string(won.itemValue));
    // The claim removes the display, puts the disc back and fills the prize row at once, but the
    // shop credits the coins on the next frame.
    h.frames(1);
    EXPECT_EQ(game::BuyingSystem::money, 1000 + won.itemValue);
    EXPECT_EQ(h.store().read_int("coins"), 1000 + won.itemValue);
    EXPECT_EQ(h.text("Balance"), std::to_string(1000 + won.itemValue));
    EXPECT_EQ(game::spin_ads_button::count_ads_int, 1);
    EXPECT_TRUE(h.active("Again"));
}

TEST(WheelManager, CounterClockwiseTurnsTheOtherWayByTheSameTurns) {
    // With a straight curve, half the time means half the travel, so 1.5 of the 3 seconds gives an
    // angle that can be worked out by hand.
    Wheel h(8, R"(, "spinDirection": "CounterClockwise", "spinCurves": [[[0, 0, 1], [1, 1, 1]]])");
    h.wheel().SpinTheWheel();
    const float target = h.wheel().winningItem->angle();
    h.seconds(1.5f);
    // Half way along a straight curve: -45 - (-1080 + target - 44) / 2.
    const float expected = std::remainder(-45.0f - (-1080.0f + target - 44.0f) * 0.5f, 360.0f);
    EXPECT_NEAR(h.disc_angle(), expected, 2.0f);
}

TEST(WheelManager, WheelWithoutSectionsNeitherPicksNorSpins) {
    Wheel h(0);
    // Neither call may fail on an empty wheel. The five seconds give a spin or payment started by
    // mistake the time to show.
    h.wheel().SpinTheWheel();
    h.wheel().ClaimReward();
    h.seconds(5.0f);
    EXPECT_FALSE(h.wheel().winningItem);
    EXPECT_FALSE(game::BuyingSystem::spincoins);
}

TEST(WheelManager, PrizeWithoutALabelIsShownNowhereAndPaysNothing) {
    Wheel h(1);
    // With one section the winner is certain. The claim button still appears for a prize of type
    // None, and the claim must hide it again without paying or counting the spin.
    h.wheel().wheelItems[0].itemType = game::ITEM_TYPES::None;
    h.wheel().SpinTheWheel();
    h.seconds(5.0f);
    ASSERT_TRUE(h.active("Claim"));
    h.wheel().ClaimReward();
    h.frames(1);
    EXPECT_EQ(game::BuyingSystem::money, 0);
    EXPECT_EQ(game::spin_ads_button::count_ads_int, 0);
    EXPECT_FALSE(h.active("Claim"));
}

// On the rewards screen: one spin pays its prize once, through a claim button
// shown only while that prize waits, and the wheel is back for the next spin.
TEST(WheelManager, RewardsScreenPaysEachSpinOnceAndShowsTheWheelAgain) {
    test::Harness h;
    h.load("REWARDS");
    h.frames(1);
    auto& wheel = *h.object("Wheel").get<game::WheelManager>();
    // With the sections made equal, the sum to expect is the same whichever one wins, and the draw
    // needs no seed.
    for (auto& item : wheel.wheelItems) item.itemType = game::ITEM_TYPES::Coin, item.itemValue = 100;
    EXPECT_FALSE(h.click("Canvas/Button prize"));

    for (int spin = 1; spin <= 2; ++spin) {
        ASSERT_TRUE(h.click("Canvas/Button spin")) << spin;
        h.seconds(1.0f);
        EXPECT_TRUE(h.active("Wheel/Disc")) << spin;
        EXPECT_FALSE(h.click("Canvas/Button prize")) << "the wheel still turns, spin " << spin;
        // Goes round the hidden button: the claim itself has to ignore a call while the wheel
        // turns. A payment made here would break the balance check at the end of the pass.
        wheel.ClaimReward();
        EXPECT_FALSE(h.click("Canvas/Button spin")) << "the wheel still turns, spin " << spin;
        h.seconds(4.0f);
        EXPECT_FALSE(h.active("Wheel/Disc")) << "the prize is shown, spin " << spin;
        ASSERT_TRUE(h.click("Canvas/Button prize")) << spin;
        EXPECT_FALSE(h.click("Canvas/Button prize")) << spin;
        // The prize is already claimed, so this direct call must add nothing; the balance below
        // stays at 100 for each spin.
        wheel.ClaimReward();
        h.frames(1);
        EXPECT_EQ(game::BuyingSystem::money, 100 * spin);
        EXPECT_EQ(game::spin_ads_button::count_ads_int, spin);
        EXPECT_TRUE(h.active("Wheel/Disc")) << spin;
        EXPECT_TRUE(h.active("Wheel/Pointer")) << spin;
        // The two children are the disc and the pointer. A third would be a prize display left
        // over from the claim.
        EXPECT_EQ(h.object("Wheel").children().size(), 2u) << "no prize display left, spin " << spin;
    }
}

// Leaving the rewards screen between the spin and the claim keeps the prize:
// the next visit offers it, pays it once, and only then lets the wheel spin.
TEST(WheelManager, PrizeLeftUnclaimedIsOfferedOnTheNextVisitAndPaidOnce) {
    struct Case {
        const char* name;
        float seconds_before_leaving; // negative: no spin on the first visit
        bool old_save;                // progress saved before unpaid prizes were kept
    };
    const Case cases[] = {
        {"left mid-spin", 1.0f, false},
        {"left after the stop, before the claim", 5.0f, false},
        {"fresh install", -1.0f, false},
        {"old save", -1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness h;
        // This save has coins and a count but no entry for an unpaid prize, which must be taken as
        // no prize waiting.
        if (c.old_save) {
            h.store().write_int("coins", 70);
            h.store().write_int("count_ads_int", 1);
            h.store().flush();
        }
        const int coins_before = c.old_save ? 70 : 0;
        h.load("REWARDS");
        h.frames(1);
        int prize = 0;
        if (c.seconds_before_leaving >= 0.0f) {
            ASSERT_TRUE(h.click("Canvas/Button spin"));
            // The winner is fixed by the press, so its value can be noted even when the visit ends
            // in the middle of the turn. A `prize` of 0 stands for no spin in the checks that
            // follow.
            prize = h.object("Wheel").get<game::WheelManager>()->winningItem->itemValue;
            h.seconds(c.seconds_before_leaving);
            h.load("MENU");
            h.frames(1);
        }
        h.load("REWARDS");
        h.frames(1);
        // Read after the load, so that the count of 1 in the old save is already included.
        const int counted_before = game::spin_ads_button::count_ads_int;
        EXPECT_EQ(h.active("Canvas/Button prize"), prize != 0);
        if (prize != 0) {
            h.seconds(2.0f);
            EXPECT_FALSE(h.active("Wheel/Disc")) << "the waiting prize is shown";
            // A new day's visit: a press refused for the waiting prize must not use up the day's spin.
            h.store().write_string("klikdate_rewards", "");
            EXPECT_FALSE(h.click("Canvas/Button spin"));
            // Long enough for a spin to finish and store another prize, had the refused press
            // started one.
            h.seconds(5.0f);
            EXPECT_EQ(h.store().read_int("spin_unpaid"), prize) << "no second spin while the prize waits";
            EXPECT_EQ(h.store().read_string("klikdate_rewards"), "") << "the spin date is kept";
            ASSERT_TRUE(h.click("Canvas/Button prize"));
            h.frames(1);
        }
        EXPECT_EQ(game::BuyingSystem::money, coins_before + prize);
        // The comparison adds 1 when there was a prize to claim and 0 when there was none.
        EXPECT_EQ(game::spin_ads_button::count_ads_int, counted_before + (prize != 0));
        EXPECT_EQ(h.store().read_int("spin_unpaid"), 0);

        h.load("REWARDS");
        h.frames(1);
        EXPECT_FALSE(h.active("Canvas/Button prize")) << "paid once";
        EXPECT_EQ(game::BuyingSystem::money, coins_before + prize);
        EXPECT_TRUE(h.click("Canvas/Button spin")) << "the wheel spins again";
    }
}

TEST(spin_ads_button, ThirdClaimShowsTheCoverAndSaysGoodTheFourthDoesNot) {
    Wheel h;
    EXPECT_FALSE(h.active("Cover"));
    EXPECT_FALSE(h.active("Again"));
    for (int claim = 1; claim <= 4; ++claim) {
        // The log is cleared on each pass so that GOOD can only come from the claim being made. It
        // is written at the third claim alone, while the cover shown then is still there at the
        // fourth.
        h.log().clear();
        game::spin_ads_button::spin_sudah = true;
        h.frames(1);
        EXPECT_EQ(h.store().read_int("count_ads_int"), claim);
        EXPECT_EQ(h.log().contains("GOOD"), claim == 3) << claim;
        EXPECT_EQ(h.active("Cover"), claim >= 3) << claim;
    }
    // The count of 4 comes back after the reload, but the cover does not: it appears as a claim is
    // counted, not whenever the count is 3 or more.
    h.load_text(wheel_scene(8));
    h.frames(1);
    EXPECT_FALSE(h.active("Cover"));
    EXPECT_TRUE(h.log().contains("count_ads_int: 4"));
}

} // namespace
