/*
 * Moves the focus between buttons with keys and virtual buttons, running whole engine frames so
 * that input, layout and navigator work together. The fixture registers Tally before loading the
 * screen that names its ops, then runs a frame. A test presses something, reads the name of the
 * focused button, and checks in Tally's string which handlers ran and in what order.
 */
#include "engine/view/ui_navigator.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/script.hpp"
#include "engine/ui/button.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each op appends its own mark, so one string shows the order of the calls as well as their
// number. The marks + and - stand for the press and release of the held control.
class Tally final : public engine::Script {
public:
    std::string heard;
    void a() { heard += "a"; }
    void b() { heard += "b"; }
    void c() { heard += "c"; }
    void held() { heard += "+"; }
    void let_go() { heard += "-"; }
};

// Three buttons in a row and one below the middle; a hold-style control of
// play answering "Down"; and a cover that hides the row's right end when shown.
constexpr const char* k_screen = R"({"objects": [
    {"name": "T", "components": [{"type": "Tally"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "A", "components": [{"type": "UiRect", "position": [-300, 100], "size": [120, 60]}, {"type": "Image"},
            {"type": "Button", "on_click": [{"target": "/T", "script": "Tally", "op": "a"}]}]},
        {"name": "B", "components": [{"type": "UiRect", "position": [0, 100], "size": [120, 60]}, {"type": "Image"},
            {"type": "Button", "on_click": [{"target": "/T", "script": "Tally", "op": "b"}]}]},
        {"name": "C", "components": [{"type": "UiRect", "position": [300, 100], "size": [120, 60]}, {"type": "Image"},
            {"type": "Button", "on_click": [{"target": "/T", "script": "Tally", "op": "c"}]}]},
        {"name": "Below", "components": [{"type": "UiRect", "position": [20, -100], "size": [120, 60]}, {"type": "Image"},
            {"type": "Button", "on_click": [{"target": "/T", "script": "Tally", "op": "b"}]}]},
        {"name": "Crouch", "components": [{"type": "UiRect", "position": [0, -300], "size": [80, 80]}, {"type": "Image"},
            {"type": "Button", "action": "Down", "focusable": false,
             "on_press": [{"target": "/T", "script": "Tally", "op": "held"}],
             "on_release": [{"target": "/T", "script": "Tally", "op": "let_go"}]}]},
        {"name": "Cover", "active": false, "components": [{"type": "UiRect", "position": [300, 100], "size": [400, 300]},
            {"type": "Image"}]}]}]})";

class UiNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.engine()
            .registry()
            .add<Tally>("Tally")
            .op("a", &Tally::a)
            .op("b", &Tally::b)
            .op("c", &Tally::c)
            .op("held", &Tally::held)
            .op("let_go", &Tally::let_go);
        g.load_text(k_screen);
        g.frames(1);
    }
    // One frame in which a key (or a virtual button) goes down and comes up after.
    void press(const std::string& name, bool button = false) {
        // The input frame is begun before the press and the release follows the engine frame, so
        // that frame sees the name as held down.
        engine::Input& in = g.engine().input();
        in.begin_frame();
        button ? in.press_button(name) : in.press_key(name);
        g.engine().frame(test::Harness::k_frame);
        button ? in.release_button(name) : in.release_key(name);
    }
    std::string focused() {
        // An empty name means that no button has the focus, which keeps the comparisons free of
        // null checks.
        const engine::Button* b = g.scene().system<engine::UiNavigator>()->focused();
        return b ? b->object().name() : "";
    }
    std::string& heard() { return g.object("T").get<Tally>()->heard; }

    test::Harness g;
};

TEST_F(UiNavigatorTest, TheFocusStartsFirstMovesByWayAndTabAndIsUsedByReturnOrJump) {
    g.object("Canvas/Crouch").set_active(false); // its Down would be heard too
    EXPECT_EQ(focused(), "A");
    press("Right", true);
    EXPECT_EQ(focused(), "B");
    press("Down", true);
    EXPECT_EQ(focused(), "Below") << "the nearest that way";
    // Up from Below leads back to B, from which Right reaches C.
    press("Up", true);
    press("Right", true);
    EXPECT_EQ(focused(), "C");
    press("Right", true);
    EXPECT_EQ(focused(), "C") << "nothing further right";
    // Measured sideways alone, Below is closer to C than B is, 280 against 300, but it lies 200
    // lower; the button in the same row must win.
    press("Left", true);
    EXPECT_EQ(focused(), "B") << "the one in line";
    press("Right", true);
    press("Tab");
    EXPECT_EQ(focused(), "Below") << "Tab goes on in drawing order";
    press("Tab");
    EXPECT_EQ(focused(), "A") << "and round; the control of play is never focused";
    // Shift goes down outside the helper so that it stays held through the whole of the Tab press.
    // Going backward from A, the first button, wraps round to Below, the last one.
    g.engine().input().press_key("Left Shift");
    press("Tab");
    g.engine().input().release_key("Left Shift");
    EXPECT_EQ(focused(), "Below");
    press("Up", true);
    // Up has brought the focus back to B, so Return and Jump each click it once and give the two
    // marks.
    press("Return");
    press("Jump", true);
    EXPECT_EQ(heard(), "bb");
}

TEST_F(UiNavigatorTest, ACoveredButtonLosesTheFocusToTheFirstOneLeft) {
    press("Tab");
    press("Tab");
    ASSERT_EQ(focused(), "C");
    // Cover is drawn after the row and spans x 100 to 500 and y -50 to 250 from the centre. That
    // hides all of C, at 240 to 360, and leaves A, B and Below free.
    g.object("Canvas/Cover").set_active(true);
    // The navigator needs a frame to see the cover and give up C.
    g.frames(1);
    EXPECT_EQ(focused(), "A");
    press("Right", true);
    ASSERT_EQ(focused(), "B");
    press("Tab");
    EXPECT_EQ(focused(), "Below") << "C lies under the cover";
}

TEST_F(UiNavigatorTest, AControlOfPlayIsHeldWhileItsButtonIsHeldAndDeafWhileHidden) {
    // Input is driven by hand here because the press helper lets go after a single frame.
    engine::Input& in = g.engine().input();
    in.begin_frame();
    in.press_button("Down");
    g.engine().frame(test::Harness::k_frame);
    g.frames(3);
    // Four frames pass with the button down, yet on_press runs once: holding does not repeat it.
    EXPECT_EQ(heard(), "+");
    in.release_button("Down");
    g.frames(1);
    EXPECT_EQ(heard(), "+-");
    g.object("Canvas/Crouch").set_active(false);
    press("Down", true);
    // A hidden control hears neither the press nor the release, so no mark is added.
    EXPECT_EQ(heard(), "+-");
}

} // namespace
