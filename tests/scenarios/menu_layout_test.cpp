// The menu at the window shapes players have: every control and panel that
// can be shown at once stands clear of the others and inside the window.
#include "engine/view/ui_layout.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/ui_boxes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(MenuLayout, ShownTogetherNoControlOrPanelCoversAnother) {
    // The picture stands where the logo stands until it arrives; they never show together.
    const std::vector<std::string> paths = {"Canvas/Button play",
                                            "Canvas/Button rewards",
                                            "Canvas/Button rate",
                                            "Canvas/Button more",
                                            "Canvas/Button exit",
                                            "Canvas/Button shop",
                                            "Canvas/DoubleExit",
                                            "Services canvas/Promotion",
                                            "Services canvas/Button trophy",
                                            "Services canvas/Button leaderboard",
                                            "Services canvas/Button sign in"};
    test::Harness h;
    h.store().write_int("privacy", 1);
    h.load("MENU");
    h.frames(3);
    for (const std::string& p : paths) h.object(p).set_active(true);

    for (const engine::Vec2 size : {engine::Vec2(1280, 720), engine::Vec2(1024, 768), engine::Vec2(1600, 720)}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        const std::vector<test::UiBox> boxes = test::ui_boxes(h, engine::layout_ui(h.scene(), size), paths);
        for (const test::UiBox& b : boxes) {
            EXPECT_GE(b.min.x, 0.0f) << b.path;
            EXPECT_GE(b.min.y, 0.0f) << b.path;
            EXPECT_LE(b.max.x, size.x) << b.path;
            EXPECT_LE(b.max.y, size.y) << b.path;
        }
        test::expect_apart(boxes);
    }
}

// The balance bar's numbers stand beside their icons, a price beside its
// coin, and the daily rewards panel below the balance bar, at 16:9, 4:3 and 20:9.
TEST(MenuLayout, BalanceNumbersAndPricesStandBesideTheirIconsAndThePanelClearOfTheBar) {
    struct Screen {
        const char* scene;
        std::vector<std::vector<std::string>> apart; // each group: no two of them overlap
    };
    const std::string bar = "Canvas/Balance/";
    const std::vector<std::string> balance = {bar + "Coin", bar + "Coins", bar + "Kit", bar + "Kits"};
    std::vector<std::vector<std::string>> shop = {balance};
    for (const char* offer : {"Sword", "Kit", "Panel 1", "Panel 2"})
        shop.push_back(
            {std::string("Canvas/Offers/") + offer + "/Coin", std::string("Canvas/Offers/") + offer + "/Price"});
    for (const Screen& screen :
         {Screen{"SHOP", shop}, Screen{"REWARDS", {balance, {"Canvas/Balance", "Canvas/Calendar"}}}}) {
        test::Harness h;
        h.load(screen.scene);
        h.frames(2);
        for (const engine::Vec2 size : {engine::Vec2(1280, 720), engine::Vec2(1024, 768), engine::Vec2(2400, 1080)}) {
            SCOPED_TRACE(std::string(screen.scene) + " " + std::to_string(int(size.x)) + "x" +
                         std::to_string(int(size.y)));
            const engine::UiFrame ui = engine::layout_ui(h.scene(), size);
            for (const auto& group : screen.apart) {
                const std::vector<test::UiBox> boxes = test::ui_boxes(h, ui, group);
                for (const test::UiBox& b : boxes) EXPECT_GE(b.min.y, 0.0f) << b.path << " runs off the bottom";
                test::expect_apart(boxes);
            }
        }
    }
}

// With the sword bought its offer goes, and the three left stand centred.
TEST(MenuLayout, ABoughtOfferLeavesTheRestCentred) {
    test::Harness h;
    h.store().write_int("sword", 1);
    h.load("SHOP");
    h.frames(2);
    ASSERT_FALSE(h.active("Canvas/Offers/Sword"));
    const engine::Vec2 size(1280, 720);
    const engine::UiFrame ui = engine::layout_ui(h.scene(), size);
    float left = size.x, right = 0.0f;
    for (const char* offer : {"Kit", "Panel 1", "Panel 2"}) {
        const engine::UiElement* e = ui.find(h.object(std::string("Canvas/Offers/") + offer));
        ASSERT_NE(e, nullptr) << offer;
        left = std::min(left, ui.point(*e, {0, 0}).x);
        right = std::max(right, ui.point(*e, {1, 1}).x);
    }
    EXPECT_NEAR((left + right) * 0.5f, size.x * 0.5f, 1.0f);
    const engine::UiElement* last = ui.find(h.object("Canvas/Offers/Panel 2"));
    EXPECT_NEAR(ui.point(*last, {0.5f, 0.5f}).x, size.x * 0.5f, 1.0f) << "the lone last row in the middle";
}

// At the finish the banner, the ways on and the rating panel all stand clear
// of each other, of the HUD's corners and of the touch controls at their largest.
TEST(MenuLayout, AtTheFinishNoControlCoversTheBannerOrAnother) {
    const std::string next = "Finish/Canvas/Button next";
    const std::vector<std::string> paths = {"HUD/Finish banner",
                                            "HUD/Lives",
                                            "HUD/Button menu",
                                            "PauseMenu/Button pause",
                                            next,
                                            next + "/Button levels",
                                            next + "/Button trophy",
                                            next + "/Button leaderboard",
                                            "Finish/Canvas/Review"};
    const std::vector<std::string> touch = {"Canvas/Joystick", "Canvas/Jump", "Canvas/Crouch"};
    test::Harness h;
    // The touch controls at their largest, as a player may set them.
    engine::Settings largest = h.engine().settings();
    largest.touch_size = engine::Settings::k_max_touch_size;
    h.engine().change_settings(largest);
    h.load("LVL_01");
    h.frames(95);
    h.object("Player").transform().set_position({58.0f, 0.05f, 0.0f});
    h.frames(60);
    ASSERT_TRUE(h.active("HUD/Finish banner"));
    ASSERT_TRUE(h.active("Finish/Canvas/Review"));
    // The games service's buttons show once it has signed in.
    for (const std::string& p : paths) h.object(p).set_active(true);
    for (const engine::Vec2 size : {engine::Vec2(1280, 720), engine::Vec2(1024, 768), engine::Vec2(1600, 720),
                                    engine::Vec2(2400, 1080), engine::Vec2(1280, 540)}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        const engine::UiFrame ui = engine::layout_ui(h.scene(), size);
        const std::vector<test::UiBox> finish = test::ui_boxes(h, ui, paths);
        test::expect_apart(finish);
        for (const test::UiBox& t : test::ui_boxes(h, ui, touch))
            for (const test::UiBox& f : finish) EXPECT_FALSE(test::overlap(t, f)) << t.path << " and " << f.path;
    }
}

} // namespace
