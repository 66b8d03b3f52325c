// The rewards screen at the window shapes players have: the wheel's controls,
// the amount won, the balance and the calendar stand clear of each other, so
// each claim button sits with what it claims.
#include "engine/view/ui_layout.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Box {
    std::string path;
    engine::Vec2 min, max;
};

bool overlap(const Box& a, const Box& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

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
        const engine::UiFrame ui = engine::layout_ui(h.scene(), size);
        std::vector<Box> boxes;
        for (const std::string& p : paths) {
            const engine::UiElement* e = ui.find(h.object(p));
            ASSERT_NE(e, nullptr) << p;
            const engine::Vec2 lo = ui.point(*e, {0, 0}), hi = ui.point(*e, {1, 1});
            boxes.push_back({p, glm::min(lo, hi), glm::max(lo, hi)});
        }
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(overlap(boxes[i], boxes[j])) << boxes[i].path << " and " << boxes[j].path;
    }
}

} // namespace
