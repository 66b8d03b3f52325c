// The rewards screen at the window shapes players have: the wheel's controls,
// the amount won, the balance and the calendar stand clear of each other, so
// each claim button sits with what it claims.
#include "engine/view/ui_layout.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/ui_boxes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RewardsLayout, ShownTogetherNoControlOrLabelCoversAnother) {
    // The cover that ends the spins lies over the spin button on purpose.
    const std::vector<std::string> paths = {"Canvas/Title",         "Canvas/Button back",  "Canvas/Balance/Coin",
                                            "Canvas/Balance/Coins", "Canvas/Balance/Kit",  "Canvas/Balance/Kits",
                                            "Canvas/Button spin",   "Canvas/Button again", "Canvas/Button prize",
                                            "Canvas/Won label",     "Canvas/Won",          "Canvas/Calendar"};
    test::Harness h;
    h.load("REWARDS");
    h.frames(1);
    for (const std::string& p : paths) h.object(p).set_active(true);

    for (const engine::Vec2 size : {engine::Vec2(1280, 720), engine::Vec2(1024, 768), engine::Vec2(1600, 720)}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        test::expect_apart(test::ui_boxes(h, engine::layout_ui(h.scene(), size), paths));
    }
}

} // namespace
