/*
 * Feeds from a full stock of 100 down to zero and refills it, checking the label and which of the
 * two buttons can be pressed. Requests go in through static flags that the component handles and
 * clears on the next frame, so each request needs a frame of its own.
 */
#include "game/rewards/chicken_feed.hpp"

#include "engine/ui/button.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

namespace {

// The buttons are found by their exact names, including the spelling "chiken".
const char* k_feeder = R"({"objects": [
    {"name": "Feeder", "components": [{"type": "chicken_feed", "stock_feed": "Panel/Stock"}]},
    {"name": "Panel", "children": [
        {"name": "Stock", "components": [{"type": "Text"}]},
        {"name": "Button feed the chiken", "components": [{"type": "Button"}]},
        {"name": "Button buy chiken feed", "components": [{"type": "Button"}]}]}
]})";

TEST(chicken_feed, TenPortionsEmptyTheStockAndARefillFillsItAgain) {
    test::Harness h;
    h.load_text(k_feeder);
    h.frames(1);
    auto& feed = *h.object("Panel/Button feed the chiken").get<engine::Button>();
    auto& buy = *h.object("Panel/Button buy chiken feed").get<engine::Button>();
    EXPECT_EQ(h.text("Panel/Stock"), "100");
    EXPECT_TRUE(feed.interactable);
    EXPECT_FALSE(buy.interactable);

    for (int portion = 1; portion <= 10; ++portion) {
        game::chicken_feed::klik_feed = true;
        h.frames(1);
        // Ten portions empty a stock of 100, so each takes 10. After the ninth, 10 are left and
        // feeding is still allowed; the tenth leaves 0 and turns the button off.
        EXPECT_EQ(feed.interactable, portion < 10) << portion;
    }
    EXPECT_EQ(h.text("Panel/Stock"), "0");
    EXPECT_TRUE(buy.interactable);
    EXPECT_FALSE(game::chicken_feed::klik_feed);

    game::chicken_feed::buy_chicken_feed = true;
    h.frames(1);
    EXPECT_EQ(h.text("Panel/Stock"), "100");
    EXPECT_TRUE(feed.interactable);
    EXPECT_FALSE(game::chicken_feed::buy_chicken_feed);
}

} // namespace
