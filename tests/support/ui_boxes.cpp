/*
 * Measures where controls land in the window and fails the running test when one is missing or two
 * overlap.
 */
#include "tests/support/ui_boxes.hpp"

#include <gtest/gtest.h>

namespace test {

std::vector<UiBox> ui_boxes(Harness& h, const engine::UiFrame& ui, const std::vector<std::string>& paths) {
    std::vector<UiBox> boxes;
    for (const std::string& p : paths) {
        const engine::UiElement* e = ui.find(h.object(p));
        if (!e) {
            ADD_FAILURE() << p << " is not shown";
            continue;
        }
        // Opposite corners are sorted per axis, so min stays below max even if the layout flips
        // them.
        const engine::Vec2 lo = ui.point(*e, {0, 0}), hi = ui.point(*e, {1, 1});
        boxes.push_back({p, glm::min(lo, hi), glm::max(lo, hi)});
    }
    return boxes;
}

// Strict comparisons let boxes share an edge: 0 to 10 and 10 to 20 do not overlap.
bool overlap(const UiBox& a, const UiBox& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

void expect_apart(const std::vector<UiBox>& boxes) {
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(overlap(boxes[i], boxes[j])) << boxes[i].path << " and " << boxes[j].path;
}

} // namespace test
