#pragma once

#include "engine/core/math.hpp"
#include "engine/view/ui_layout.hpp"
#include "tests/support/harness.hpp"

#include <string>
#include <vector>

namespace test {

// A control's place in window pixels, y up.
struct UiBox {
    std::string path;
    engine::Vec2 min, max;
};

// The boxes of the controls at `paths` as `ui` lays them out; a control that
// is not shown fails the test and has no box.
std::vector<UiBox> ui_boxes(Harness& h, const engine::UiFrame& ui, const std::vector<std::string>& paths);
bool overlap(const UiBox& a, const UiBox& b);
// Fails the test once for every two boxes that overlap, naming both.
void expect_apart(const std::vector<UiBox>& boxes);

} // namespace test
