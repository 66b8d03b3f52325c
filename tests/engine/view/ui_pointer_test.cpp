/*
 * Feeds a UiPointer with presses, moves, releases and wheel turns at window positions and checks
 * what the controls under them do. No engine frames run after loading: the fixture lays the scene
 * out itself, hands the frame to the pointer with sync, and passes the same frame to each later
 * call. Button handlers count into Probe, while looks, joystick drags and scroll positions are
 * read directly. After showing or hiding an object a test must call relayout, or the pointer goes
 * on with the old layout.
 */
#include "engine/view/ui_pointer.hpp"

#include "engine/core/scene.hpp"
#include "engine/core/script.hpp"
#include "engine/input/input_recorder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/view/layout.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

namespace {

using engine::UiPointer;
using engine::Vec2;

class Probe final : public engine::Script {
public:
    // Kept apart because a press and its release can happen without a click.
    int clicks = 0, presses = 0, releases = 0;
    void clear() { clicks = presses = releases = 0; }
    void clicked() { ++clicks; }
    void pressed() { ++presses; }
    void released() { ++releases; }
};

// A button at the screen centre (200 x 100) with a label, a second button
// under a panel, a switched-off button, a joystick at the lower left and a
// scroll view, on a 1280 x 720 canvas so reference pixels are window pixels.
constexpr const char* k_scene = R"({"objects": [
  {"name": "Probe", "components": [{"type": "Probe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Go", "components": [{"type": "UiRect", "size": [200, 100]}, {"type": "Image"},
        {"type": "Button", "on_click": [{"target": "/Probe", "script": "Probe", "op": "clicked"}],
         "on_press": [{"target": "/Probe", "script": "Probe", "op": "pressed"}],
         "on_release": [{"target": "/Probe", "script": "Probe", "op": "released"}]}],
     "children": [{"name": "Label", "components": [{"type": "UiRect", "size": [80, 30]}, {"type": "Text", "text": "GO"}]}]},
    {"name": "Covered", "components": [{"type": "UiRect", "position": [400, 0], "size": [200, 100]}, {"type": "Image"},
        {"type": "Button", "on_click": [{"target": "/Probe", "script": "Probe", "op": "clicked"}]}]},
    {"name": "Panel", "components": [{"type": "UiRect", "position": [400, 0], "size": [300, 300]},
        {"type": "Image", "color": [0, 0, 0, 0.5]}]},
    {"name": "Off", "components": [{"type": "UiRect", "position": [-400, 0], "size": [200, 100]}, {"type": "Image"},
        {"type": "Button", "interactable": false,
         "on_click": [{"target": "/Probe", "script": "Probe", "op": "clicked"}],
         "on_press": [{"target": "/Probe", "script": "Probe", "op": "pressed"}]}]},
    {"name": "Stick", "components": [{"type": "UiRect", "anchor_min": [0, 0], "anchor_max": [0, 0],
        "position": [200, 200], "size": [240, 240]}, {"type": "Joystick", "range": 80}]},
    {"name": "List", "components": [{"type": "UiRect", "position": [0, 250], "size": [300, 100]},
        {"type": "Image", "color": [1, 1, 1, 0.2]}, {"type": "ScrollView", "content": "Canvas/List/Rows"}],
     "children": [{"name": "Rows", "components": [{"type": "UiRect", "anchor_min": [0, 1], "anchor_max": [1, 1],
        "pivot": [0.5, 1], "size": [0, 500]}]}]}
  ]}]})";

class UiPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.registry()
            .add<Probe>("Probe")
            .op("clicked", &Probe::clicked)
            .op("pressed", &Probe::pressed)
            .op("released", &Probe::released);
        g.load_text(k_scene);
        relayout();
    }
    void relayout() {
        // The frame has to be renewed first, since sync compares the pointer's state with what
        // that frame contains.
        frame = engine::layout_ui(g.scene(), {1280, 720});
        pointer.sync(frame);
    }
    Probe& probe() { return *g.object("Probe").get<Probe>(); }
    // There is no move between the two calls, so the position given to up must itself decide
    // whether the release is inside. The id tells pointers apart, which lets a test tap with one
    // finger while another is down.
    void tap(Vec2 down, Vec2 up, UiPointer::PointerId id = UiPointer::k_mouse) {
        pointer.down(frame, id, down);
        pointer.up(frame, id, up);
    }

    test::Harness g;
    engine::UiFrame frame;
    UiPointer pointer;
    // The middle of the window and also of the Go button.
    const Vec2 centre{640, 360};
};

TEST_F(UiPointerTest, ClickRunsOnReleaseInsideTheButtonThatWasPressed) {
    struct Case {
        const char* what;
        Vec2 down, up;
        int presses, releases, clicks;
    };
    // Go covers x 540 to 740 and y 310 to 410. The label in its middle has no Button of its own,
    // so a press on it must reach Go. Releasing at y = 500 is outside: the release is still told,
    // but no click follows. A press on empty canvas that ends over Go does nothing.
    const Case cases[] = {
        {"inside", {600, 340}, {680, 380}, 1, 1, 1},
        {"on the label", {640, 360}, {640, 360}, 1, 1, 1},
        {"dragged off before release", {600, 340}, {640, 500}, 1, 1, 0},
        {"pressed elsewhere", {1000, 650}, {640, 360}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // All cases share one scene, so counts from the case before would otherwise add up.
        probe().clear();
        tap(c.down, c.up);
        EXPECT_EQ(probe().presses, c.presses) << c.what;
        EXPECT_EQ(probe().releases, c.releases) << c.what;
        EXPECT_EQ(probe().clicks, c.clicks) << c.what;
    }
}

// What a recording hears of the pointer: each use that took effect, by path.
class HeardUses final : public engine::InputRecorder {
public:
    std::vector<std::string> heard;
    void key(const std::string&, bool) override {}
    void button(const std::string&, bool) override {}
    void control(const engine::Object& control, ControlUse use) override {
        // Whatever is neither click nor press is written as a release, so a further kind of use
        // would need its own branch here.
        heard.push_back((use == ControlUse::click   ? "click "
                         : use == ControlUse::press ? "press "
                                                    : "release ") +
                        control.path());
    }
};

TEST_F(UiPointerTest, ARecorderHearsTheUsesThatTookEffect) {
    HeardUses uses;
    // The pointer is given only an address, so uses has to live until the last tap.
    pointer.set_recorder(&uses);
    tap({600, 340}, {680, 380});
    tap({600, 340}, {640, 500});
    // This lands on Off, which is not interactable, and must leave no entry.
    tap({-400 + 640, 360}, {-400 + 640, 360});
    // For a full click the release is told before the click. The second tap ends outside Go and so
    // gives a press and a release only.
    EXPECT_EQ(uses.heard, (std::vector<std::string>{"press Canvas/Go", "release Canvas/Go", "click Canvas/Go",
                                                    "press Canvas/Go", "release Canvas/Go"}));
}

TEST_F(UiPointerTest, PanelsInFrontAndSwitchedOffButtonsTakeThePressThemselves) {
    // Covered and Panel share the centre (1040, 360), and Panel is drawn later. It has no Button
    // and is half transparent, yet its Image stops the press from reaching what lies beneath.
    tap(centre + Vec2(400, 0), centre + Vec2(400, 0));
    tap(centre - Vec2(400, 0), centre - Vec2(400, 0));
    EXPECT_EQ(probe().clicks, 0);
    EXPECT_EQ(probe().presses, 0);
}

TEST_F(UiPointerTest, LooksFollowHoverPressAndInteractable) {
    auto& go = *g.object("Canvas/Go").get<engine::Button>();
    auto& off = *g.object("Canvas/Off").get<engine::Button>();
    EXPECT_EQ(pointer.look(frame, go), UiPointer::Look::Normal);
    EXPECT_EQ(pointer.look(frame, off), UiPointer::Look::Disabled);
    pointer.set_hover(centre);
    EXPECT_EQ(pointer.look(frame, go), UiPointer::Look::Hover);
    pointer.down(frame, UiPointer::k_mouse, centre);
    EXPECT_EQ(pointer.look(frame, go), UiPointer::Look::Pressed);
    // The mouse is still down, but away from the button the look falls back to Normal; Pressed
    // needs both the held press and the pointer over the button.
    pointer.move(frame, UiPointer::k_mouse, {10, 10});
    EXPECT_EQ(pointer.look(frame, go), UiPointer::Look::Normal);
}

TEST_F(UiPointerTest, JoystickDragGivesADirectionWithinTheUnitCircle) {
    const auto& stick = *g.object("Canvas/Stick").get<engine::Joystick>();
    const Vec2 base(200, 200);
    pointer.down(frame, 7, base);
    // A finger resting at the base gives a zero direction, which is not the same as the empty
    // value returned when nobody holds the stick.
    EXPECT_EQ(pointer.drag(stick), Vec2(0.0f));
    pointer.move(frame, 7, base + Vec2(40, 0));
    // The range is 80, so a shift of 40 gives 40 / 80 = 0.5.
    EXPECT_NEAR(pointer.drag(stick)->x, 0.5f, 1e-5f);
    // This shift is 500 long, far past the range, so only its direction is kept: -300 / 500 = -0.6
    // and 400 / 500 = 0.8. The finger is now outside the stick's box and still steers it.
    pointer.move(frame, 7, base + Vec2(-300, 400));
    EXPECT_NEAR(pointer.drag(stick)->x, -0.6f, 1e-5f);
    EXPECT_NEAR(pointer.drag(stick)->y, 0.8f, 1e-5f);

    // Another finger works the button while the first one steers.
    tap(centre, centre, 8);
    EXPECT_EQ(probe().clicks, 1);
    EXPECT_TRUE(pointer.drag(stick).has_value());

    pointer.up(frame, 7, base);
    EXPECT_FALSE(pointer.drag(stick).has_value());
}

TEST_F(UiPointerTest, PressOnAButtonThatGoesAwayIsForgotten) {
    pointer.down(frame, UiPointer::k_mouse, centre);
    ASSERT_EQ(probe().presses, 1);
    g.object("Canvas/Go").set_active(false);
    // Syncing with a layout that lacks Go is what makes the pointer drop the press. Showing Go
    // again before the release must not bring it back, so neither a release nor a click is heard.
    relayout();
    g.object("Canvas/Go").set_active(true);
    relayout();
    pointer.up(frame, UiPointer::k_mouse, centre);
    EXPECT_EQ(probe().clicks, 0);
    EXPECT_EQ(probe().releases, 0);
}

TEST_F(UiPointerTest, ScrollViewFollowsDragAndWheel) {
    auto& list = *g.object("Canvas/List").get<engine::ScrollView>();
    const Vec2 at(640, 610); // overflow is 400 pixels
    pointer.down(frame, UiPointer::k_mouse, at);
    // The content follows the finger upward: 100 of 400 pixels is 0.25. The drag goes on although
    // it ends at y = 710, above the view's top edge at 660.
    pointer.move(frame, UiPointer::k_mouse, at + Vec2(0, 100));
    pointer.up(frame, UiPointer::k_mouse, at + Vec2(0, 100));
    EXPECT_NEAR(list.vertical_position, 0.25f, 1e-5f);
    pointer.wheel(frame, at, -2.0f); // two notches of 60 toward the end
    // Two notches make 120 pixels, and 120 / 400 = 0.3 is added to 0.25.
    EXPECT_NEAR(list.vertical_position, 0.55f, 1e-5f);
    // Fifty notches the other way would be 3000 pixels, far before the start, so the position must
    // stop at exactly 0.
    pointer.wheel(frame, at, 50.0f);
    EXPECT_EQ(list.vertical_position, 0.0f);
}

} // namespace
