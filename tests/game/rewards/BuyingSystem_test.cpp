/*
 * Checks the shop: purchases, the coin balance, and credits from the wheel and the daily reward.
 * The balance exists in three places, the static money, a label and a saved key, and most tests
 * confirm that they agree after each step. Purchases settle at once, whereas credits, label
 * requests and opened panels are flags that wait for the next frame. The scene also holds price
 * tags and level covers, so the effect of a balance on the offers and of a purchase on the level
 * select can be seen.
 */
#include "game/rewards/BuyingSystem.hpp"

#include "engine/ui/button.hpp"
#include "game/flow/panel_level.hpp"
#include "game/rewards/DailyRewardsInterface.hpp"
#include "game/rewards/ResourceTracker.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// A shop with its two labels, a sword offer, the two level covers of the
// level select and an offer of each kind greyed by its price tag.
const char* k_shop = R"({"objects": [
    {"name": "Shop", "components": [{"type": "BuyingSystem", "PriceText": "Coins", "medictext": "Kits",
                                     "button_sword": "Sword"}]},
    {"name": "Coins", "components": [{"type": "Text"}]},
    {"name": "Kits", "components": [{"type": "Text"}]},
    {"name": "Sword", "components": [{"type": "Button", "on_click": [{"target": "/Shop", "script": "BuyingSystem", "op": "sword"}]},
                                     {"type": "price_tag", "price": 10000}]},
    {"name": "Kit", "components": [{"type": "Button", "on_click": [{"target": "/Shop", "script": "BuyingSystem", "op": "medic"}]},
                                   {"type": "price_tag", "price": 500}]},
    {"name": "Covers", "components": [{"type": "panel_level", "pan1": "Cover1", "pan2": "Cover2"}]},
    {"name": "Cover1"},
    {"name": "Cover2"}
]})";

struct Shop : test::Harness {
    explicit Shop(int coins) {
        // The coins must be stored before the scene loads, since the shop takes its balance from
        // the key as it starts; the frame lets that start happen.
        store().write_int("coins", coins);
        load_text(k_shop);
        frames(1);
    }
    game::BuyingSystem& shop() { return *object("Shop").get<game::BuyingSystem>(); }
    // Balance in the flag, the label and the saved key, which must agree.
    int balance() {
        EXPECT_EQ(text("Coins"), std::to_string(game::BuyingSystem::money));
        EXPECT_EQ(store().read_int("coins"), game::BuyingSystem::money);
        // Nothing may be left waiting to be saved, so a purchase survives the game being closed
        // right after it.
        EXPECT_EQ(store().pending_changes(), 0u);
        return game::BuyingSystem::money;
    }
};

TEST(BuyingSystem, FreshInstallShowsNoCoinsNoKitsAndCreatesBothKeys) {
    test::Harness h;
    h.load_text(k_shop);
    h.frames(1);
    EXPECT_EQ(h.text("Coins"), "0");
    EXPECT_EQ(h.text("Kits"), "0");
    EXPECT_TRUE(h.store().exists("coins"));
    EXPECT_TRUE(h.store().exists("medic"));
    // Read with a default of -1 so that an absent key could not pass for a balance of 0.
    EXPECT_EQ(h.store().read_int("coins", -1), 0);
    EXPECT_EQ(h.store().read_int("medic", -1), 0);
    EXPECT_TRUE(h.active("Sword"));
}

TEST(BuyingSystem, PurchasesGoAheadFromExactlyThePrice) {
    struct Case {
        const char* what;
        int coins;
        int left;
        int sword;
        int kits;
        bool pan1_beli;
    };
    // Each price is tried exactly and one coin short: 10000 leaves 0 and delivers the goods, 9999
    // leaves 9999 and delivers nothing.
    const Case cases[] = {
        {"sword", 10000, 0, 1, 0, false}, {"sword", 9999, 9999, 0, 0, false}, {"medic", 500, 0, 0, 1, false},
        {"medic", 499, 499, 0, 0, false}, {"panel1", 10000, 0, 0, 0, true},   {"panel1", 9999, 9999, 0, 0, false},
    };
    for (const Case& c : cases) {
        Shop h(c.coins);
        const std::string what = std::string(c.what) + " with " + std::to_string(c.coins);
        // The methods are called directly, not through the buttons, so the shop's own price check
        // is tested and not the greying done by the price tags.
        if (std::string(c.what) == "sword") h.shop().sword();
        if (std::string(c.what) == "medic") h.shop().medic();
        if (std::string(c.what) == "panel1") h.shop().panel1();
        EXPECT_EQ(h.balance(), c.left) << what;
        EXPECT_EQ(h.store().read_int("sword"), c.sword) << what;
        EXPECT_EQ(h.store().read_int("medic"), c.kits) << what;
        EXPECT_EQ(h.text("Kits"), std::to_string(c.kits)) << what;
        // Read before another frame runs, while the request to panel_level is still raised.
        EXPECT_EQ(game::panel_level::pan1_beli, c.pan1_beli) << what;
        EXPECT_EQ(h.active("Sword"), c.sword == 0) << what;
    }
}

TEST(BuyingSystem, BoughtPanelOneOpensTheLevelsOnTheNextFrameAndThenAllowsPanelTwo) {
    Shop h(25000);
    // Refused although 25000 would pay for it, because panel 1 comes first; no coins may be taken
    // for a refusal.
    h.shop().panel2();
    EXPECT_EQ(h.balance(), 25000);
    EXPECT_FALSE(game::panel_level::pan2_beli);

    h.shop().panel1();
    // The purchase merely raises a flag. This frame lets panel_level save panel1 and remove its
    // cover, and the saved key is what then allows panel 2.
    h.frames(1);
    EXPECT_EQ(h.store().read_int("panel1"), 1);
    EXPECT_FALSE(h.active("Cover1"));
    h.shop().panel2();
    h.frames(1);
    EXPECT_EQ(h.store().read_int("panel2"), 1);
    EXPECT_FALSE(h.active("Cover2"));
    // 25000 less 10000 for each of the two panels.
    EXPECT_EQ(h.balance(), 5000);
}

TEST(BuyingSystem, ReloadOfTheKitCountLeavesItsLabelAsItWas) {
    // The medic count is reloaded after every purchase, but its label only
    // follows the shop's own kit purchases.
    Shop h(10000);
    // Changes the saved count without the shop's knowledge; the sword purchase then reloads it
    // into medic_int.
    h.store().write_int("medic", 4);
    h.shop().sword();
    EXPECT_EQ(h.shop().medic_int, 4);
    EXPECT_EQ(h.text("Kits"), "0");
}

TEST(BuyingSystem, OffersLookUnavailableWhileTheBalanceIsShort) {
    Shop h(499);
    EXPECT_FALSE(h.object("Kit").get<engine::Button>()->interactable);
    // A greyed button does not take the click, so the purchase is never tried and the balance
    // stays at 499.
    EXPECT_FALSE(h.click("Kit"));
    EXPECT_EQ(h.balance(), 499);
    // One coin from the wheel makes 499 into 500, just enough for the kit, while the sword at
    // 10000 stays greyed.
    game::ResourceTracker::valuemoney = 1;
    game::BuyingSystem::spincoins = true;
    h.frames(1);
    EXPECT_TRUE(h.object("Kit").get<engine::Button>()->interactable);
    EXPECT_FALSE(h.object("Sword").get<engine::Button>()->interactable);
    EXPECT_TRUE(h.click("Kit"));
    // The price tag looks at the balance again in this frame and greys the kit once more at 0
    // coins.
    h.frames(1);
    EXPECT_EQ(h.balance(), 0);
    EXPECT_FALSE(h.object("Kit").get<engine::Button>()->interactable);
}

TEST(BuyingSystem, WheelAndDailyCreditsEachPayTheirOwnAmountOnce) {
    Shop h(1000);
    // The amount goes in first and the request second; spincoins carries no amount, it tells the
    // shop to collect what is pending.
    game::ResourceTracker::valuemoney = 50;
    game::BuyingSystem::spincoins = true;
    h.frames(1);
    EXPECT_EQ(h.balance(), 1050);
    EXPECT_FALSE(game::BuyingSystem::spincoins);

    game::DailyRewardsInterface::coins_unit = 100;
    game::BuyingSystem::spincoins = true;
    h.frames(1);
    // 1050 plus 100. Had the wheel's 50 not been cleared when it was paid, this would be 1200.
    EXPECT_EQ(h.balance(), 1150);

    // Both claims within one frame pay both; a request raised with nothing
    // pending pays nothing again.
    game::ResourceTracker::valuemoney = 50;
    game::DailyRewardsInterface::coins_unit = 100;
    game::BuyingSystem::spincoins = true;
    h.frames(1);
    // 1150 plus 50 plus 100, both paid on a single request.
    EXPECT_EQ(h.balance(), 1300);
    game::BuyingSystem::spincoins = true;
    h.frames(1);
    EXPECT_EQ(h.balance(), 1300);
}

TEST(BuyingSystem, CreditStopsAtTheTopOfTheBalanceInsteadOfWrapping) {
    // Ten below the largest int, so a credit of 50 would overflow by 40; the balance stops at the
    // limit and the rest is lost.
    Shop h(INT_MAX - 10);
    game::ResourceTracker::valuemoney = 50;
    game::BuyingSystem::spincoins = true;
    h.frames(1);
    EXPECT_EQ(h.balance(), INT_MAX);
}

TEST(BuyingSystem, UpdateRequestShowsTheBalanceAgain) {
    Shop h(700);
    // Changing the static alone leaves the label at 700 until update is raised. balance() is not
    // used here, because label and money are made to differ on purpose.
    game::BuyingSystem::money = 650;
    h.frames(1);
    EXPECT_EQ(h.text("Coins"), "700");
    game::BuyingSystem::update = true;
    h.frames(1);
    EXPECT_EQ(h.text("Coins"), "650");
    EXPECT_FALSE(game::BuyingSystem::update);
}

} // namespace
