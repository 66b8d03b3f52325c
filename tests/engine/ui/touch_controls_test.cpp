/*
 * Checks that the touch settings and the input device in use change how a level's on-screen
 * controls look, while a change of device leaves them where they are. A test changes a setting or
 * the device, runs a frame so that it takes effect, then lays the UI out afresh and reads size,
 * centre and alpha from the result. The fixture's harness and its latest layout are shared by the
 * helpers.
 */
#include "engine/ui/touch_controls.hpp"

#include "engine/view/ui_layout.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

// A level's on-screen controls, laid out in a 1280 x 720 window.
class TouchControlsTest : public ::testing::Test {
protected:
    void SetUp() override { h.load("LVL_01"); }
    // Lays out again on each call, so the result shows the scene as it is now. The reference
    // points into the stored frame, which the next call replaces: read what is needed before
    // calling again.
    const engine::UiElement& element(const std::string& path) {
        frame = engine::layout_ui(h.scene(), Vec2(1280, 720));
        const engine::UiElement* e = frame.find(h.object(path));
        EXPECT_NE(e, nullptr) << path;
        return e ? *e : frame.elements.front();
    }
    // Packs two horizontal measures into one Vec2: x is the width between the middles of the left
    // and right edges, y is the x of the centre.
    Vec2 width_and_centre(const std::string& path) {
        const engine::UiElement& e = element(path);
        return {frame.point(e, {1, 0.5f}).x - frame.point(e, {0, 0.5f}).x, frame.point(e, {0.5f, 0.5f}).x};
    }
    void set(float size, float opacity) {
        engine::Settings s = h.engine().settings();
        s.touch_size = size;
        s.touch_opacity = opacity;
        h.engine().change_settings(s);
        h.frames(1);
    }

    test::Harness h;
    engine::UiFrame frame;
};

TEST_F(TouchControlsTest, SizeAndOpacityReachTheControlsAtOnce) {
    set(1.0f, 1.0f);
    const Vec2 jump = width_and_centre("Canvas/Jump");
    const Vec2 stick = width_and_centre("Canvas/Joystick");
    set(1.4f, 0.5f);
    // Each grows about its own centre.
    EXPECT_NEAR(width_and_centre("Canvas/Jump").x, jump.x * 1.4f, 0.01f);
    EXPECT_NEAR(width_and_centre("Canvas/Jump").y, jump.y, 0.01f);
    EXPECT_NEAR(width_and_centre("Canvas/Joystick").x, stick.x * 1.4f, 0.01f);
    EXPECT_FLOAT_EQ(element("Canvas/Jump").alpha, 0.5f);
    EXPECT_FLOAT_EQ(element("Canvas/Joystick").alpha, 0.5f);
    // Other screens keep their own look.
    EXPECT_FLOAT_EQ(element("HUD").alpha, 1.0f);
}

TEST_F(TouchControlsTest, HiddenWhileAKeyboardOrGamepadIsUsedAndBackOnTouch) {
    set(1.0f, 0.8f);
    const Vec2 shown = width_and_centre("Canvas/Jump");
    for (const auto device : {engine::InputDevice::keyboard, engine::InputDevice::gamepad}) {
        h.engine().input().set_device_in_use(device);
        h.frames(1);
        EXPECT_EQ(element("Canvas/Jump").alpha, 0.0f);
        // Still laid out where they were: the keys steer the joystick and a touch finds them.
        EXPECT_EQ(width_and_centre("Canvas/Jump"), shown);
        // Back to touch before the next device is tried, so both start from visible controls.
        h.engine().input().set_device_in_use(engine::InputDevice::pointer);
        h.frames(1);
        EXPECT_FLOAT_EQ(element("Canvas/Jump").alpha, 0.8f);
    }
}

} // namespace
