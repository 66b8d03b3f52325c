// The menu at the window shapes players have: every control and panel that
// can be shown at once stands clear of the others and inside the window.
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

TEST(MenuLayout, ShownTogetherNoControlOrPanelCoversAnother) {
    // The picture stands where the logo stands until it arrives; they never show together.
    const std::vector<std::string> paths = {
        "Canvas/Button play",          "Canvas/Button rewards",           "Canvas/Button rate",
        "Canvas/Button more",          "Canvas/Button exit",              "Canvas/Button shop",
        "Canvas/DoubleExit",           "Services canvas/Promotion",       "Services canvas/Button trophy",
        "Services canvas/Button leaderboard", "Services canvas/Button sign in"};
    test::Harness h;
    h.store().write_int("privacy", 1);
    h.load("MENU");
    h.frames(3);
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
            EXPECT_GE(boxes.back().min.x, 0.0f) << p;
            EXPECT_GE(boxes.back().min.y, 0.0f) << p;
            EXPECT_LE(boxes.back().max.x, size.x) << p;
            EXPECT_LE(boxes.back().max.y, size.y) << p;
        }
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(overlap(boxes[i], boxes[j])) << boxes[i].path << " and " << boxes[j].path;
    }
}

} // namespace
