/*
 * Loads a small menu with different stored `exit` counts and checks after one frame whether the
 * rating button is visible, and that looking did not create the key.
 */
#include "game/services/rateus_button.hpp"

#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

const char* const k_menu = R"({"objects": [
    {"name": "Rate", "components": [{"type": "rateus_button", "button_rate": "/Canvas/Button rate"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Button rate", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "Button"}]}]}]})";

TEST(RateusButton, ShownOnceTheClaimCounterIsAtItsTop) {
    // Only exactly 6 shows the button: 5 is too low and 8 is already past it, so the test is for
    // equality, not for a minimum.
    const struct {
        std::optional<int> exit;
        bool shown;
    } cases[] = {{std::nullopt, false}, {1, false}, {5, false}, {6, true}, {8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exit.value_or(-1));
        test::Harness h;
        if (c.exit) h.store().write_int("exit", *c.exit);
        h.load_text(k_menu);
        h.frames(1);
        EXPECT_EQ(h.active("Canvas/Button rate"), c.shown);
        EXPECT_EQ(h.store().exists("exit"), c.exit.has_value()) << "read, never created here";
    }
}

} // namespace
