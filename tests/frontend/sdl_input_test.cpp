/*
 * Feeds hand-made SDL events to the input translator and checks what reaches the engine's input
 * state and a joystick on the canvas, without opening a window. An event goes through send(),
 * which changes keys and buttons at once and returns any request meant for the window. Steering
 * takes one step more: next_frame() starts a new input frame and then drives the joystick from
 * what is held or dragged. Tests that look for a fresh press begin a frame first, because a press
 * stays "down" until then.
 */
#include "engine/window/sdl_input.hpp"

#include "engine/core/scene.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/view/ui_layout.hpp"
#include "engine/view/ui_pointer.hpp"
#include "tests/frontend/frontend_support.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

// The event is zeroed first, so the fields a test does not set are the same each time. The repeat
// flag marks the presses a system sends while a key is held.
SDL_Event key_event(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event pad_event(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// A joystick on a 1280 x 720 canvas: the window is 640 x 360 points drawn at
// twice the density, as on a phone.
class SdlInputTest : public ::testing::Test {
protected:
    // The layout is worked out once, after loading, and then serves each event and each joystick
    // step; the canvas does not change during a test.
    void SetUp() override {
        g.load_text(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Stick", "components": [{"type": "UiRect", "anchor_min": [0, 0], "anchor_max": [0, 0],
             "position": [200, 200], "size": [240, 240]}, {"type": "Joystick", "range": 80}]}]}]})");
        frame = engine::layout_ui(g.scene(), pixels);
    }
    // Starts from empty actions each time, so what comes back belongs to this event alone.
    engine::SdlInput::Actions send(const SDL_Event& e) {
        engine::SdlInput::Actions a;
        input.handle(e, g.engine().input(), pointer, frame, pixels, points, a);
        return a;
    }
    engine::Input& keys() { return g.engine().input(); }
    engine::Joystick& stick() { return *g.object("Canvas/Stick").get<engine::Joystick>(); }
    // Starting the frame ends the "down" state of earlier presses but keeps what is held, and the
    // held keys are what the joystick is then driven by.
    void next_frame() {
        keys().begin_frame();
        input.drive_joysticks(frame, keys(), pointer);
    }

    test::Harness g;
    engine::SdlInput input;
    engine::UiPointer pointer;
    engine::UiFrame frame;
    // Pixels are what the layout uses and points are what mouse events use; both go to handle(),
    // which needs the two to convert one to the other.
    const Vec2 pixels{1280, 720};
    const Vec2 points{640, 360};
};

TEST_F(SdlInputTest, KeysArriveByNameAndGoDownOncePerPress) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    };
    for (const Case c : {Case{SDLK_ESCAPE, "Escape"}, Case{SDLK_a, "A"}, Case{SDLK_LEFT, "Left"}, Case{SDLK_s, "S"},
                         Case{SDLK_F11, "F11"}}) {
        // Clears the press left by the case before.
        keys().begin_frame();
        send(key_event(c.key, true));
        EXPECT_TRUE(keys().key_down(c.name)) << c.name;
        // Ends the first press's frame, so a "down" seen after this could only come from the
        // repeat.
        keys().begin_frame();
        send(key_event(c.key, true, true)); // held: the system repeats it
        EXPECT_FALSE(keys().key_down(c.name)) << c.name;
        EXPECT_TRUE(keys().key_held(c.name)) << c.name;
        send(key_event(c.key, false));
        EXPECT_FALSE(keys().key_held(c.name)) << c.name;
    }
}

TEST_F(SdlInputTest, SpaceAndTheSouthButtonJumpAndBackAndStartAreEscape) {
    send(key_event(SDLK_SPACE, true));
    EXPECT_TRUE(keys().button_down("Jump"));
    send(key_event(SDLK_SPACE, false));
    // Without a new frame the jump from the space bar would still read as down and hide a gamepad
    // button that does nothing.
    keys().begin_frame();
    send(pad_event(SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_TRUE(keys().button_down("Jump"));
    send(pad_event(SDL_CONTROLLER_BUTTON_BACK, true));
    EXPECT_TRUE(keys().key_down("Escape"));
    send(pad_event(SDL_CONTROLLER_BUTTON_BACK, false));
    keys().begin_frame();
    send(pad_event(SDL_CONTROLLER_BUTTON_START, true));
    EXPECT_TRUE(keys().key_down("Escape"));
    // The south button and Start are still held here, so this has both a button and a key to let
    // go of.
    input.release_all(keys());
    EXPECT_FALSE(keys().button_held("Jump"));
    EXPECT_FALSE(keys().key_held("Escape"));
}

TEST_F(SdlInputTest, BoundKeysAndButtonsReachTheirActionsAndLetGoAsTheyWereBound) {
    engine::Bindings b = engine::Bindings::defaults();
    b.bind_key(engine::InputAction::jump, "K");
    b.bind_pad_button(engine::InputAction::pause, "y");
    input.set_bindings(b);
    send(key_event(SDLK_SPACE, true));
    // Binding K took the place of the space bar and did not add to it.
    EXPECT_FALSE(keys().button_down("Jump"));
    send(key_event(SDLK_k, true));
    EXPECT_TRUE(keys().button_down("Jump"));
    // A bound key still arrives under its own name beside the action it triggers.
    EXPECT_TRUE(keys().key_down("K"));
    send(pad_event(SDL_CONTROLLER_BUTTON_Y, true));
    EXPECT_TRUE(keys().key_down("Escape"));
    // Space, K and the gamepad's y each left an entry, Space too although it no longer jumps. The
    // last entry names the physical button, not the Escape it was turned into.
    ASSERT_EQ(keys().presses().size(), 3u);
    EXPECT_EQ(keys().presses().back().device, engine::InputDevice::gamepad);
    EXPECT_EQ(keys().presses().back().name, "y");
    // Bound elsewhere while held: letting go still lets go of what it pressed.
    input.set_bindings(engine::Bindings::defaults());
    send(key_event(SDLK_k, false));
    EXPECT_FALSE(keys().button_held("Jump"));
    // Two sources of the back key: it is held until both let go.
    send(key_event(SDLK_ESCAPE, true));
    // This button was pressed under the earlier bindings, and its release must give up its own
    // hold on Escape and leave the keyboard's.
    send(pad_event(SDL_CONTROLLER_BUTTON_Y, false));
    EXPECT_TRUE(keys().key_held("Escape"));
    send(key_event(SDLK_ESCAPE, false));
    EXPECT_FALSE(keys().key_held("Escape"));
}

TEST_F(SdlInputTest, TheDeviceInUseIsTheOneLastPressed) {
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // Finger positions run from 0 to 1 with y down, so this touch is near the top right, well away
    // from the joystick at the bottom left.
    finger.tfinger.x = 0.9f;
    finger.tfinger.y = 0.1f;
    SDL_Event stick_push{};
    stick_push.type = SDL_CONTROLLERAXISMOTION;
    // An axis runs from -32768 to 32767, so 30000 is a push of about 92 percent, and the 1000 used
    // for rest is about 3 percent.
    stick_push.caxis.value = 30000;
    SDL_Event stick_rest = stick_push;
    stick_rest.caxis.value = 1000;
    EXPECT_EQ(keys().device_in_use(), engine::InputDevice::pointer);
    send(key_event(SDLK_RIGHT, true));
    EXPECT_EQ(keys().device_in_use(), engine::InputDevice::keyboard);
    send(finger);
    EXPECT_EQ(keys().device_in_use(), engine::InputDevice::pointer);
    send(pad_event(SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_EQ(keys().device_in_use(), engine::InputDevice::gamepad);
    // Puts the pointer back in use first; straight after the gamepad button, a resting stick that
    // wrongly counted would not show.
    send(finger);
    send(stick_rest); // a stick at rest is no one playing
    EXPECT_EQ(keys().device_in_use(), engine::InputDevice::pointer);
    send(stick_push);
    EXPECT_EQ(keys().device_in_use(), engine::InputDevice::gamepad);
}

TEST_F(SdlInputTest, WindowKeysAskForFullscreenAndScreenshots) {
    EXPECT_TRUE(send(key_event(SDLK_F11, true)).toggle_fullscreen);
    EXPECT_TRUE(send(key_event(SDLK_F12, true)).screenshot);
    // The third argument marks a repeat: holding the key down asks for one picture, not a stream
    // of them.
    EXPECT_FALSE(send(key_event(SDLK_F12, true, true)).screenshot);
}

// A settings file that gives them to actions, written before the screen refused them, changes nothing.
TEST_F(SdlInputTest, WindowKeysReachNoActionWhateverTheBindings) {
    engine::Bindings b = engine::Bindings::defaults();
    // Written straight into the table and not through bind_key, so the bindings really do hold
    // these keys when the events arrive.
    b.keys[static_cast<std::size_t>(engine::InputAction::pause)] = {"F12"};
    b.keys[static_cast<std::size_t>(engine::InputAction::jump)] = {"F11"};
    input.set_bindings(b);
    send(key_event(SDLK_F12, true));
    send(key_event(SDLK_F11, true));
    EXPECT_FALSE(keys().key_down("Escape")) << "a screenshot is not the back key";
    EXPECT_FALSE(keys().button_down("Jump"));
}

TEST_F(SdlInputTest, ArrowsAndWasdSteerTheJoystickAndLettingGoCentresIt) {
    send(key_event(SDLK_RIGHT, true));
    send(key_event(SDLK_w, true));
    next_frame();
    // The two axes are set apart from each other: a diagonal is (1, 1) and is not shortened to
    // length one.
    EXPECT_EQ(stick().direction(), Vec2(1, 1));
    send(key_event(SDLK_RIGHT, false));
    send(key_event(SDLK_w, false));
    send(key_event(SDLK_a, true));
    next_frame();
    EXPECT_EQ(stick().direction(), Vec2(-1, 0));
    send(key_event(SDLK_a, false));
    next_frame();
    // The first frame after the last key is let go writes the centre; the frames after it write
    // nothing.
    EXPECT_EQ(stick().direction(), Vec2(0, 0));
    // Nobody steers now: a direction set by a script stays.
    stick().set_direction({0.5f, 0.0f});
    next_frame();
    EXPECT_EQ(stick().direction(), Vec2(0.5f, 0.0f));
}

TEST_F(SdlInputTest, MouseDragInWindowPointsSteersAndBeatsTheKeys) {
    // The joystick's centre is at (200, 200) pixels: (100, 260) points.
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    // Points count y from the top, pixels here from the bottom, at two pixels to a point: (360 -
    // 260) * 2 = 200.
    down.button.x = 100;
    down.button.y = 260;
    send(down);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 120; // 40 pixels right: half the knob's travel
    move.motion.y = 260;
    send(move);
    // Left alone would give -1 in x, and it is pressed after the drag began, so the 0.5 expected
    // below shows that the drag wins whatever the order.
    send(key_event(SDLK_LEFT, true));
    next_frame();
    EXPECT_NEAR(stick().direction().x, 0.5f, 1e-5f);
    EXPECT_NEAR(stick().direction().y, 0.0f, 1e-5f);
}

} // namespace
