#include "engine/settings/settings_screen.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

namespace {

using engine::InputDevice;

// The settings screen as a player meets it, over a level's pause menu or the menu.
class SettingsScreenTest : public ::testing::Test {
protected:
    engine::SettingsScreen& screen() { return *h.object("Settings").get<engine::SettingsScreen>(); }
    const engine::Settings& settings() { return h.engine().settings(); }
    std::string value(const std::string& row) { return h.text("Settings/Panel/Rows/" + row + "/Value"); }
    // One frame in which a key (or a pad button, with its bound key or button) goes down.
    void press(InputDevice device, const std::string& name, const std::string& reaches = "", bool reaches_key = true) {
        engine::Input& in = h.engine().input();
        in.begin_frame();
        in.note_press(device, name);
        const std::string target = reaches.empty() ? name : reaches;
        if (reaches_key)
            in.press_key(target);
        else
            in.press_button(target);
        h.engine().frame(test::Harness::k_frame);
        if (reaches_key)
            in.release_key(target);
        else
            in.release_button(target);
    }
    void key(const std::string& name) { press(InputDevice::keyboard, name); }
    void action(const std::string& button) { press(InputDevice::keyboard, "key", button, false); }

    test::Harness h;
};

TEST_F(SettingsScreenTest, ReachedFromThePauseMenuAndTheBackKeyClosesItAlone) {
    h.load("LVL_01");
    h.frames(1);
    ASSERT_TRUE(h.click("PauseMenu/Button pause"));
    ASSERT_TRUE(h.click("PauseMenu/Panel/Button settings"));
    h.frames(1);
    EXPECT_TRUE(screen().is_open());
    // Both the settings and the pause menu listen to this key, so one press must not close the two
    // together.
    key("Escape");
    EXPECT_FALSE(screen().is_open());
    // The press that closed the settings left the level paused.
    EXPECT_TRUE(h.active("PauseMenu/Panel"));
    EXPECT_EQ(h.engine().time().scale, 0.0f);
    // With the settings gone, the same key reaches the pause menu.
    key("Escape");
    EXPECT_FALSE(h.active("PauseMenu/Panel"));
}

TEST_F(SettingsScreenTest, ReachedFromTheMenuWhereItsBackKeyDoesNotCountTowardQuitting) {
    h.load("MENU");
    h.frames(1);
    ASSERT_TRUE(h.click("Canvas/Button settings"));
    h.frames(1);
    key("Escape");
    EXPECT_FALSE(screen().is_open());
    // The menu has its own use for the back key, a first step toward quitting, and must not see
    // the press that closed the settings.
    EXPECT_FALSE(h.active("Canvas/DoubleExit"));
    EXPECT_FALSE(h.engine().quit_requested());
}

TEST_F(SettingsScreenTest, StepsStayInRangeOnTheirGridAndShowTheirValue) {
    h.load("MENU");
    // A value off the grid, as an edited file may hold.
    engine::Settings edited = settings();
    edited.sound_volume = 0.736f;
    h.engine().change_settings(edited);
    ASSERT_TRUE(h.click("Canvas/Button settings"));
    EXPECT_EQ(value("sound_volume"), "74%");
    h.click("Settings/Panel/Rows/sound_volume/Less");
    EXPECT_FLOAT_EQ(settings().sound_volume, 0.6f) << "back onto the grid";
    for (int i = 0; i < 3; ++i) h.click("Settings/Panel/Rows/music_volume/Less");
    EXPECT_FLOAT_EQ(settings().music_volume, 0.4f);
    EXPECT_EQ(value("music_volume"), "40%");
    for (int i = 0; i < 12; ++i) h.click("Settings/Panel/Rows/touch_size/More");
    EXPECT_FLOAT_EQ(settings().touch_size, engine::Settings::k_max_touch_size);
    for (int i = 0; i < 12; ++i) h.click("Settings/Panel/Rows/touch_opacity/Less");
    EXPECT_FLOAT_EQ(settings().touch_opacity, engine::Settings::k_min_touch_opacity);
    EXPECT_EQ(value("touch_opacity"), "20%");
    h.click("Settings/Panel/Rows/vsync");
    EXPECT_FALSE(settings().vsync);
    EXPECT_EQ(value("vsync"), "OFF");
    EXPECT_EQ(value("frame_cap"), "DISPLAY");
    h.click("Settings/Panel/Rows/frame_cap/Less");
    EXPECT_EQ(settings().frame_cap_rate(), -1) << "round the list backward, to no cap";
    EXPECT_EQ(value("frame_cap"), "OFF");
    h.click("Settings/Panel/Rows/frame_cap/More");
    h.click("Settings/Panel/Rows/frame_cap/More");
    EXPECT_EQ(settings().frame_cap_rate(), 60);
    EXPECT_EQ(value("frame_cap"), "60 FPS");
    h.click("Settings/Panel/Rows/key_hints");
    EXPECT_FALSE(settings().key_hints);
}

TEST_F(SettingsScreenTest, KeyboardAndGamepadChooseChangeAndUseRows) {
    h.load("MENU");
    // The consent panel stands over everything on a fresh install, keys too.
    h.frames(1);
    ASSERT_TRUE(h.click("Consent canvas/Concent/Panel/Button oke"));
    ASSERT_TRUE(h.click("Canvas/Button settings"));
    h.frames(1);
    action("Down"); // sound volume
    action("Left");
    EXPECT_FLOAT_EQ(settings().sound_volume, 0.9f);
    EXPECT_FLOAT_EQ(settings().music_volume, engine::Settings{}.music_volume);
    for (int i = 0; i < 4; ++i) action("Down"); // past the frame cap, to fullscreen
    key("Return");
    EXPECT_TRUE(settings().fullscreen);
    action("Jump"); // a pad's south button uses a row too
    EXPECT_FALSE(settings().fullscreen);
    for (int i = 0; i < 6; ++i) action("Up"); // past the top, round to the back row
    action("Jump");
    EXPECT_FALSE(screen().is_open());
}

TEST_F(SettingsScreenTest, ARowBindsTheNextKeyOrPadButtonAndEscapeCancels) {
    h.load("MENU");
    ASSERT_TRUE(h.click("Canvas/Button settings"));
    h.click("Settings/Panel/Rows/jump");
    EXPECT_EQ(screen().waiting_for(), engine::InputAction::jump);
    EXPECT_EQ(value("jump"), "press a key or button (Esc: cancel)");
    key("K");
    EXPECT_EQ(settings().bindings.action_of_key("K"), engine::InputAction::jump);
    EXPECT_EQ(value("jump"), "K   pad: a");

    h.click("Settings/Panel/Rows/pause");
    press(InputDevice::gamepad, "start", "Escape"); // start is bound to pause: it reaches the back key too
    EXPECT_EQ(settings().bindings.action_of_pad_button("start"), engine::InputAction::pause);
    EXPECT_TRUE(screen().is_open());

    h.click("Settings/Panel/Rows/left");
    key("Escape");
    EXPECT_EQ(screen().waiting_for(), std::nullopt);
    EXPECT_TRUE(screen().is_open());
    EXPECT_EQ(settings().bindings, [] {
        engine::Bindings b = engine::Bindings::defaults();
        b.bind_key(engine::InputAction::jump, "K");
        b.bind_pad_button(engine::InputAction::pause, "start");
        return b;
    }());
}

// Every key and pad button rebound, one row puts them all back, by pointer or by keys.
TEST_F(SettingsScreenTest, ResetKeysPutsEveryBindingBackToItsDefault) {
    h.load("MENU");
    h.frames(1);
    ASSERT_TRUE(h.click("Consent canvas/Concent/Panel/Button oke"));
    ASSERT_TRUE(h.click("Canvas/Button settings"));
    const auto rebind_all = [&] {
        h.click("Settings/Panel/Rows/jump");
        press(InputDevice::gamepad, "leftstick", "Jump", false);
        const char* keys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "Home"};
        int i = 0;
        for (const char* row :
             {"left", "right", "up", "down", "jump", "pause", "strike", "sword", "switch", "medic", "revive"}) {
            h.click(std::string("Settings/Panel/Rows/") + row);
            key(keys[i++]);
        }
        ASSERT_NE(settings().bindings, engine::Bindings::defaults());
    };
    rebind_all();
    ASSERT_TRUE(h.click("Settings/Panel/Rows/reset_bindings"));
    EXPECT_EQ(settings().bindings, engine::Bindings::defaults());
    EXPECT_EQ(value("jump"), "Space   pad: a");

    rebind_all();
    action("Down"); // from revive, the last row the pointer worked
    key("Return");
    EXPECT_EQ(settings().bindings, engine::Bindings::defaults()) << "the keys went on from the row clicked";
    EXPECT_TRUE(screen().is_open());
}

// Fullscreen and the screenshot stay the window's: pressed while a row waits, they bind nothing.
TEST_F(SettingsScreenTest, TheWindowsOwnKeysAreNotTakenForABinding) {
    h.load("MENU");
    ASSERT_TRUE(h.click("Canvas/Button settings"));
    h.click("Settings/Panel/Rows/pause");
    for (const char* window_key : {"F11", "F12"}) {
        key(window_key);
        EXPECT_EQ(settings().bindings.action_of_key(window_key), std::nullopt) << window_key;
        EXPECT_EQ(screen().waiting_for(), engine::InputAction::pause) << "still waiting after " << window_key;
    }
    key("Home");
    EXPECT_EQ(settings().bindings.action_of_key("Home"), engine::InputAction::pause);
}

// Left and right on a row with nothing to step cross between the two columns
// at the same height; Tab and Shift+Tab walk the rows as down and up do.
TEST_F(SettingsScreenTest, LeftAndRightCrossTheColumnsAndTabWalksTheRows) {
    h.load("MENU");
    h.frames(1);
    ASSERT_TRUE(h.click("Consent canvas/Concent/Panel/Button oke"));
    ASSERT_TRUE(h.click("Canvas/Button settings"));
    for (int i = 0; i < 5; ++i) action("Down"); // fullscreen
    action("Right");
    key("Return");
    EXPECT_EQ(screen().waiting_for(), engine::InputAction::pause) << "PAUSE stands beside FULLSCREEN";
    key("Escape");
    action("Left");
    key("Return");
    EXPECT_TRUE(settings().fullscreen) << "back on FULLSCREEN";
    key("Tab");
    key("Return");
    EXPECT_FALSE(settings().vsync) << "Tab went on to VSYNC";
    h.engine().input().press_key("Left Shift");
    key("Tab");
    h.engine().input().release_key("Left Shift");
    key("Return");
    EXPECT_FALSE(settings().fullscreen) << "Shift+Tab went back to FULLSCREEN";
    action("Left");
    key("Return");
    EXPECT_TRUE(settings().fullscreen) << "nothing further left";
    EXPECT_TRUE(screen().is_open());
}

} // namespace
