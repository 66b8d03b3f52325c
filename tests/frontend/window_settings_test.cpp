/*
 * Opens a real window over a test game and checks that settings travel both ways. What happens to
 * the window, such as a resize or F11, must reach the engine's settings and the saved file, and
 * settings changed through the engine must show in the window. The tests load a scene, open the
 * window and then run a few frames after each change, because events and settings take effect as
 * frames run. Results are read from the settings, the window's flags, the laid-out controls and a
 * screenshot.
 */
#include "engine/window/game_window.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/rect.hpp"
#include "tests/frontend/frontend_support.hpp"
#include "tests/support/test_paths.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// A window over a game whose settings live in a file of their own.
class WindowSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { game.engine().use_settings_file(dir / "settings.json"); }
    // The window closes while the game and the directory still exist; only then are the files
    // removed.
    void TearDown() override {
        window.reset();
        std::filesystem::remove_all(dir);
    }
    void open(std::vector<std::filesystem::path> mappings = {}) {
        engine::WindowSettings s = test::test_window_settings(dir);
        s.controller_mappings = std::move(mappings);
        window = std::make_unique<engine::GameWindow>(game.engine(), s);
        ASSERT_TRUE(test::opened(*window));
    }
    void frames(int n) { test::run_frames(*window, n); }
    // The edit is made on a copy of the current settings, so fields it leaves alone keep their
    // values. A plain function pointer takes only lambdas without captures.
    void change(void (*edit)(engine::Settings&)) {
        engine::Settings s = game.engine().settings();
        edit(s);
        game.engine().change_settings(s);
    }
    // The window is found through the current GL context, so open() must have run.
    static bool fullscreen() { return SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP; }
    // Pixels of the counter's pale yellow in the bottom left corner of the last frame.
    int counter_pixels() {
        std::string error;
        EXPECT_TRUE(window->save_screenshot(dir / "shot.png", error)) << error;
        const auto shot = test::read_png(dir / "shot.png");
        EXPECT_TRUE(shot);
        // With -1 both the test for no pixels and the test for more than 20 fail.
        if (!shot) return -1;
        int corner = 0;
        // Row 0 is the top of the picture, so the last 40 rows are the bottom: 680 to 719 in a
        // shot 720 high.
        for (int y = shot->height - 40; y < shot->height; ++y)
            for (int x = 0; x < 300; ++x) corner += test::near(shot->at(x, y), {1.0f, 1.0f, 0.6f}, 0.1f) ? 1 : 0;
        return corner;
    }
    // A control missing from the layout gives -1, which keeps it apart from one that is laid out
    // but faded to 0.
    float jump_alpha() {
        const engine::UiElement* e = window->ui().find(game.object("Canvas/Jump"));
        return e ? e->alpha : -1.0f;
    }

    std::filesystem::path dir = test::make_temp_dir("window-settings");
    test::Harness game;
    std::unique_ptr<engine::GameWindow> window;
};

TEST_F(WindowSettingsTest, FullscreenFollowsTheSettingsAndTheWindowSizeIsRemembered) {
    game.load("MENU");
    open();
    frames(1);
    // The size is changed behind the settings' back, straight through SDL, as a user dragging the
    // border would.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 800, 500);
    frames(3);
    engine::Log log;
    // Reading the file afresh shows what the next run would get, not what the engine holds in
    // memory.
    const engine::Settings next_run = engine::load_settings_file(dir / "settings.json", log);
    EXPECT_EQ(next_run.window_width, 800);
    EXPECT_EQ(next_run.window_height, 500);

    change([](engine::Settings& s) { s.fullscreen = true; });
    frames(2);
    EXPECT_TRUE(fullscreen());
    // F11 turns it off and the settings hear it.
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&f11);
    frames(2);
    EXPECT_FALSE(fullscreen());
    EXPECT_FALSE(game.engine().settings().fullscreen);
    EXPECT_FALSE(engine::load_settings_file(dir / "settings.json", log).fullscreen);
}

// A pad SDL has no mapping for is known by ours: its south button jumps,
// and the touch controls step aside until the next touch.
TEST_F(WindowSettingsTest, APadOnlyOurMappingsKnowPlaysAndHidesTheTouchControls) {
    game.load("LVL_01");
    open({test::asset_dir() / "controllers.txt"});
    frames(1);
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    pad.naxes = 4;
    pad.nbuttons = 12;
    pad.nhats = 1;
    pad.name = "Bearblade pad";
    const int index = SDL_JoystickAttachVirtualEx(&pad);
    ASSERT_GE(index, 0) << SDL_GetError();
    // True only if SDL has a mapping for the pad, here from the file given to open().
    EXPECT_TRUE(SDL_IsGameController(index));
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    frames(2);
    EXPECT_GT(jump_alpha(), 0.0f);

    SDL_JoystickSetVirtualButton(stick, 0, SDL_PRESSED);
    // The frame is run in its separate phases, so that the press can be checked after polling and
    // before the game advances.
    window->poll_events();
    EXPECT_TRUE(game.engine().input().button_down("Jump"));
    window->advance();
    window->render();
    window->present();
    frames(1);
    EXPECT_EQ(game.engine().input().device_in_use(), engine::InputDevice::gamepad);
    EXPECT_EQ(jump_alpha(), 0.0f);

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f;
    SDL_PushEvent(&finger);
    frames(2);
    EXPECT_FLOAT_EQ(jump_alpha(), game.engine().settings().touch_opacity);

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
}

TEST_F(WindowSettingsTest, TheFrameTimeCounterShowsInACornerOnlyWhenAskedFor) {
    game.load("MENU");
    open();
    frames(3);
    EXPECT_EQ(window->frame_counter_text(), "");
    // With no such pixels before the counter is on, those found later must be its own.
    EXPECT_EQ(counter_pixels(), 0);
    change([](engine::Settings& s) { s.frame_counter = true; });
    frames(3);
    EXPECT_NE(window->frame_counter_text().find(" ms"), std::string::npos) << window->frame_counter_text();
    EXPECT_GT(counter_pixels(), 20);
}

} // namespace
