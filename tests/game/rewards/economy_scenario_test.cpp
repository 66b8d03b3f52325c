/*
 * Plays one session through the real menu, rewards and shop scenes by clicking their buttons, on a
 * fixed clock and from an empty store. After each step that touches money or kits, `agree`
 * compares the balance in memory, the saved keys and the labels, so a step that updates only some
 * of them fails under its own name. The balance carries over from step to step, which makes their
 * order matter.
 */
#include "game/rewards/BuyingSystem.hpp"
#include "game/rewards/ResourceTracker.hpp"
#include "game/rewards/WheelManager.hpp"
#include "engine/ui/button.hpp"
#include "tests/game/rewards/test_clock.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// The balance shown, the flag and the saved key agree, and so do the kits.
void agree(test::Harness& h, int coins, int kits, const std::string& step) {
    EXPECT_EQ(game::BuyingSystem::money, coins) << step;
    // The default of -1 tells a missing key apart from a saved zero.
    EXPECT_EQ(h.store().read_int("coins", -1), coins) << step;
    EXPECT_EQ(h.text("Canvas/Balance/Coins"), std::to_string(coins)) << step;
    EXPECT_EQ(h.store().read_int("medic", -1), kits) << step;
    EXPECT_EQ(h.text("Canvas/Balance/Kits"), std::to_string(kits)) << step;
    EXPECT_EQ(h.store().pending_changes(), 0u) << step;
}

TEST(Economy, FreshInstallClaimsDayOneSpinsClaimsThePrizeAndBuysAKit) {
    test::Harness h;
    test::TestClock clock;
    clock.set_local(2026, 12, 23, 10);
    h.engine().set_clock(&clock);
    h.load("MENU");
    h.frames(1);
    ASSERT_TRUE(h.click("Canvas/Button rewards"));
    h.frames(2);
    ASSERT_EQ(h.scene().name(), "REWARDS");
    agree(h, 0, 0, "rewards screen opened");

    ASSERT_TRUE(h.click("Canvas/Calendar/Button claim"));
    h.frames(1);
    agree(h, 100, 0, "day 1 claimed");
    EXPECT_EQ(h.text("Canvas/Calendar/Got/Text"), "You got 100 coins!");

    ASSERT_TRUE(h.click("Canvas/Button spin"));
    // Long enough for the 3 second spin and for the prize to come up after it.
    h.seconds(5.5f);
    auto& wheel = *h.object("Wheel").get<game::WheelManager>();
    ASSERT_TRUE(wheel.winningItem);
    // Only coins change the balance, so another kind of prize counts as 0. The number is copied
    // because the wheel goes away with this scene.
    const int prize = wheel.winningItem->itemType == game::ITEM_TYPES::Coin ? wheel.winningItem->itemValue : 0;
    // Landing on a prize pays nothing yet; the coins come with the claim.
    agree(h, 100, 0, "wheel at rest");
    ASSERT_TRUE(h.click("Canvas/Button prize"));
    h.frames(1);
    agree(h, 100 + prize, 0, "prize claimed");

    // Enough for a kit whatever the wheel gave.
    game::ResourceTracker::valuemoney = 400;
    // Setting the amount and then the flag hands coins to the shop, which adds them on the next
    // frame. A prize of 50 makes 150 after the claim and 550 now.
    game::BuyingSystem::spincoins = true;
    h.frames(1);
    agree(h, 500 + prize, 0, "topped up");

    ASSERT_TRUE(h.click("Canvas/Button back"));
    h.frames(2);
    ASSERT_TRUE(h.click("Canvas/Button shop"));
    h.frames(2);
    ASSERT_EQ(h.scene().name(), "SHOP");
    agree(h, 500 + prize, 0, "shop opened");
    ASSERT_TRUE(h.click("Canvas/Offers/Kit"));
    h.frames(1);
    agree(h, prize, 1, "kit bought");
    // The kit costs 500, so the balance is back to the prize alone, and the offer stays open only
    // if that would pay for a second kit.
    EXPECT_EQ(h.object("Canvas/Offers/Kit").get<engine::Button>()->interactable, prize >= 500);
    h.engine().set_clock(nullptr);
}

} // namespace
