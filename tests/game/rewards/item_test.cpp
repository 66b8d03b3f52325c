/*
 * Sells padlocked offers and checks the charge, the saved group key and the padlocks. The fixture
 * saves the coins before it loads the scene, so the shop starts with them, and `bought` then
 * settles the sale at once, except for the coin label, which follows a frame later. The order of
 * groups is part of the rules: panel3 sells only after panel2.
 */
#include "game/rewards/item.hpp"

#include "game/rewards/BuyingSystem.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// The itemname decides which group the offer belongs to, and both padlocks are wired to it
// whatever the name.
std::string offer_scene(const std::string& itemname) {
    return R"({"objects": [
        {"name": "Shop", "components": [{"type": "BuyingSystem", "PriceText": "/Coins", "medictext": "/Kits"}],
         "children": [{"name": "Offer", "components": [{"type": "item", "cost": 3000, "itemname": ")" +
           itemname + R"(", "gembok_2": "/Lock2", "gembok_3": "/Lock3"}]}]},
        {"name": "Coins", "components": [{"type": "Text"}]},
        {"name": "Kits", "components": [{"type": "Text"}]},
        {"name": "Lock2"},
        {"name": "Lock3"}
    ]})";
}

struct Offer : test::Harness {
    Offer(const std::string& itemname, int coins) {
        store().write_int("coins", coins);
        load_text(offer_scene(itemname));
        frames(1);
    }
    game::item& offer() { return *object("Shop/Offer").get<game::item>(); }
};

// Reading with -1 as the default shows that both keys were really created with 0, although the
// offer names only panel2.
TEST(item, FreshInstallCreatesBothGroupKeysAndKeepsThePadlocks) {
    Offer h("panel2", 0);
    EXPECT_EQ(h.store().read_int("panel2", -1), 0);
    EXPECT_EQ(h.store().read_int("panel3", -1), 0);
    EXPECT_TRUE(h.active("Lock2"));
    EXPECT_TRUE(h.active("Lock3"));
}

TEST(item, GroupTwoSellsAndTheShopShowsTheChargeOnTheNextFrame) {
    Offer h("panel2", 5000);
    h.offer().bought();
    // The label still shows the old balance right after the sale, while memory and store already
    // hold 5000 - 3000 = 2000.
    EXPECT_EQ(h.text("Coins"), "5000");
    EXPECT_EQ(game::BuyingSystem::money, 2000);
    EXPECT_EQ(h.store().read_int("coins"), 2000);
    EXPECT_EQ(h.store().read_int("panel2"), 1);
    EXPECT_FALSE(h.active("Lock2"));
    EXPECT_TRUE(h.active("Lock3"));
    h.frames(1);
    EXPECT_EQ(h.text("Coins"), "2000");
}

TEST(item, GroupThreeWaitsForGroupTwoAndOtherNamesSellNothing) {
    struct Case {
        const char* itemname;
        int panel2;
        int coins_left;
        int panel3;
    };
    // The same offer fails with panel2 at 0 and sells with it at 1. The name panel4 sells nothing
    // even with enough coins and group two open.
    const Case cases[] = {{"panel3", 0, 5000, 0}, {"panel3", 1, 2000, 1}, {"panel4", 1, 5000, 0}};
    for (const Case& c : cases) {
        Offer h(c.itemname, 5000);
        // Written after the scene has loaded, so the sale has to look at the saved key when it
        // happens and not at a value kept from the start.
        h.store().write_int("panel2", c.panel2);
        h.offer().bought();
        EXPECT_EQ(game::BuyingSystem::money, c.coins_left) << c.itemname << " after panel2=" << c.panel2;
        EXPECT_EQ(h.store().read_int("panel3"), c.panel3) << c.itemname << " after panel2=" << c.panel2;
        EXPECT_EQ(h.active("Lock3"), c.panel3 == 0) << c.itemname;
    }
}

// One coin below the cost of 3000 is enough to refuse the sale, and then the coins, the key and
// the padlock all stay as they were.
TEST(item, ShortOfTheCostChargesNothing) {
    Offer h("panel2", 2999);
    h.offer().bought();
    EXPECT_EQ(game::BuyingSystem::money, 2999);
    EXPECT_EQ(h.store().read_int("panel2"), 0);
    EXPECT_TRUE(h.active("Lock2"));
}

} // namespace
