#include "engine/window/game_window.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/image.hpp"
#include "tests/frontend/frontend_support.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vec2;
using engine::Vec3;

// Window pixels per world unit at the camera's distance of 10 (60 degrees, 720 high).
const int k_unit = static_cast<int>(360.0f / (10.0f * std::tan(glm::radians(30.0f))));

class GameWindowTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The game under test; the fixture owns it so that it outlives the window.
    test::Harness& start(test::Harness::Options options = {}) {
        // Replaces the game, so it comes before open(): the window is built on this game's engine.
        game = std::make_unique<test::Harness>(std::move(options));
        return *game;
    }
    void open(test::Harness& g, bool fixed = true) {
        // Screenshots taken by the game itself go to the data folder, apart from shot.png, which
        // the fixture writes one level up.
        window = std::make_unique<engine::GameWindow>(g.engine(), test::test_window_settings(dir / "data", fixed));
        ASSERT_TRUE(test::opened(*window));
    }
    void frames(int n) { test::run_frames(*window, n); }
    // Renders one frame and reads it back.
    test::Picture shot() {
        // The same steps as one call of run_frames(), with the screenshot taken between drawing
        // and presenting. The game therefore moves on by one step with each shot, and input pushed
        // before is already in the picture.
        window->poll_events();
        window->advance();
        window->render();
        std::string error;
        EXPECT_TRUE(window->save_screenshot(dir / "shot.png", error)) << error;
        window->present();
        // A file that can't be read back gives a default Picture with no pixels to sample.
        return test::read_png(dir / "shot.png").value_or(test::Picture{});
    }
    // The centre of an element in SDL's window coordinates.
    Vec2 centre_of(test::Harness& g, const std::string& path) {
        // Uses the window's own layout, not a fresh one, so the tests run a frame after opening
        // the window or changing the scene before they ask for a position.
        const engine::UiElement* e = window->ui().find(g.object(path));
        EXPECT_NE(e, nullptr) << path;
        return e ? window->to_window_points(window->ui().point(*e, {0.5f, 0.5f})) : Vec2(0.0f);
    }
    // Fills in the button fields, so it suits presses and releases but not motion. SDL copies the
    // event into its queue, which is why a local variable will do.
    static void push_mouse(Uint32 type, Vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<Sint32>(at.x);
        e.button.y = static_cast<Sint32>(at.y);
        SDL_PushEvent(&e);
    }
    // Sets the key symbol alone and leaves the scancode at zero. A key pushed down stays down
    // until its up event is pushed as well.
    static void push_key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    void click(test::Harness& g, const std::string& path) {
        const Vec2 at = centre_of(g, path);
        push_mouse(SDL_MOUSEBUTTONDOWN, at);
        // Press and release are both queued before the first frame polls, so that frame sees the
        // whole click. The second frame gives its effect, such as a change of scene, time to show.
        push_mouse(SDL_MOUSEBUTTONUP, at);
        frames(2);
    }
    // Writes a one-colour PNG under the asset folder.
    void write_picture(const std::string& name, SDL_Color c) {
        // Made first, since saving a PNG doesn't create folders.
        std::filesystem::create_directories(dir / "assets/pictures");
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        IMG_SavePNG(s, (dir / "assets/pictures" / name).c_str());
        SDL_FreeSurface(s);
    }

    std::filesystem::path dir = test::make_temp_dir("window");
    std::unique_ptr<test::Harness> game;
    // Declared after the game: the window writes into the engine as it closes.
    std::unique_ptr<engine::GameWindow> window;
};

// The whole path a player's click takes: SDL event, pointer, button, script.
TEST_F(GameWindowTest, ClickingPlayOnTheMenuOpensTheLevelSelect) {
    test::Harness& g = start();
    // Written before MENU is loaded, so the value is already there when the scene starts.
    g.store().write_int("privacy", 1);
    g.load("MENU");
    open(g);
    frames(1);
    const Vec2 play = centre_of(g, "Canvas/Button play");
    push_mouse(SDL_MOUSEBUTTONDOWN, play);
    push_mouse(SDL_MOUSEBUTTONUP, play);
    frames(2);
    EXPECT_EQ(g.scene().name(), "LEVEL");
}

// A player's first session from the keyboard and mouse alone: into the first
// level, run right, jump, back to the menu, and out with two quick presses of
// the back key.
TEST_F(GameWindowTest, MenuToTheFirstLevelRunJumpAndBack) {
    test::Harness& g = start();
    g.store().write_int("privacy", 1);
    g.load("MENU");
    open(g);
    frames(1);
    click(g, "Canvas/Button play");
    ASSERT_EQ(g.scene().name(), "LEVEL");
    frames(1);
    click(g, "Canvas/LevelSelect/Levels/Button_01");
    ASSERT_EQ(g.scene().name(), "LVL_01");
    frames(30);

    const Vec3 start = g.object("Player").transform().position();
    push_key(SDLK_RIGHT, true);
    frames(60);
    push_key(SDLK_RIGHT, false);
    frames(10);
    const Vec3 ran = g.object("Player").transform().position();
    EXPECT_GT(ran.x, start.x + 1.0f) << "ran right";

    push_key(SDLK_SPACE, true);
    frames(1);
    push_key(SDLK_SPACE, false);
    float highest = ran.y;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        highest = std::max(highest, g.object("Player").transform().position().y);
    }
    EXPECT_GT(highest, ran.y + 0.5f) << "jumped";

    click(g, "HUD/Button menu"); // asks first: the pause menu
    ASSERT_EQ(g.scene().name(), "LVL_01");
    frames(1);
    click(g, "PauseMenu/Panel/Button menu");
    ASSERT_EQ(g.scene().name(), "MENU");
    frames(1);
    for (int i = 0; i < 2; ++i) {
        push_key(SDLK_ESCAPE, true);
        frames(1);
        push_key(SDLK_ESCAPE, false);
        frames(1);
    }
    EXPECT_TRUE(window->done());
}

// A level reloaded by a revive or a restart is first shown as its scripts
// have set it up: the bear at its checkpoint and no title card, never for a
// frame at the level's start as its file leaves it.
TEST_F(GameWindowTest, AReloadedLevelIsFirstShownAtItsCheckpoint) {
    test::Harness& g = start();
    g.load("LVL_01");
    open(g);
    frames(2);
    g.object("Player").transform().set_position({30.0f, 0.1f, 0.0f});
    frames(3);
    ASSERT_EQ(g.store().read_int("chkpoint", 0), 2);

    g.engine().load_scene("LVL_01");
    const long shown = window->frames_shown();
    for (int i = 0; i < 3 && window->frames_shown() == shown; ++i) frames(1);
    ASSERT_GT(window->frames_shown(), shown);
    EXPECT_NEAR(g.object("Player").transform().position().x, 30.0f, 0.1f) << "shown at the level's start";
    EXPECT_FALSE(g.active("HUD/Intro")) << "shown with the title card";
}

// Pictures from files and from run time, a missing picture, clipping by a
// scroll view and a label with its rim, all on one canvas with no camera.
TEST_F(GameWindowTest, PicturesTextAndClippingReachTheScreen) {
    write_picture("red.png", {255, 0, 0, 255});
    std::filesystem::create_directories(dir / "assets/scenes");
    test::Harness& g = start({.asset_dir = dir / "assets"});
    g.load_text(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Back", "components": [{"type": "UiRect", "anchor_min": [0, 0], "anchor_max": [1, 1], "size": [0, 0]},
            {"type": "Image", "color": [0, 0, 0, 1]}]},
        {"name": "File", "components": [{"type": "UiRect", "position": [-400, 0], "size": [100, 100]},
            {"type": "Image", "picture": "pictures/red.png"}]},
        {"name": "Made", "components": [{"type": "UiRect", "position": [-200, 0], "size": [100, 100]},
            {"type": "Image", "picture": "pictures/red.png"}]},
        {"name": "Missing", "components": [{"type": "UiRect", "position": [0, 0], "size": [100, 100]},
            {"type": "Image", "picture": "pictures/none.png", "color": [0, 1, 0, 1]}]},
        {"name": "View", "components": [{"type": "UiRect", "position": [300, 0], "size": [100, 100]},
            {"type": "ScrollView", "content": "Canvas/View/Tall"}], "children": [
            {"name": "Tall", "components": [{"type": "UiRect", "size": [100, 300]},
                {"type": "Image", "color": [1, 1, 0, 1]}]}]},
        {"name": "Label", "components": [{"type": "UiRect", "position": [0, -200], "size": [400, 80]},
            {"type": "Text", "text": "Bearblade", "font_size": 60, "color": [1, 1, 1, 1], "outline": [1, 0, 0, 1],
                "outline_width": 4}]}]}]})");
    auto blue = std::make_shared<engine::Picture>();
    blue->width = blue->height = 2;
    blue->rgba = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    g.object("Canvas/Made").get<engine::Image>()->set_override({blue, {0, 0, 2, 2}, {1.0f, 1.0f}});
    open(g);
    const test::Picture p = shot();
    ASSERT_EQ(p.width, 1280);
    EXPECT_TRUE(test::near(p.at(240, 360), {1, 0, 0}));
    EXPECT_TRUE(test::near(p.at(440, 360), {0, 0, 1}));
    EXPECT_TRUE(test::near(p.at(640, 360), {0, 1, 0}));
    EXPECT_TRUE(g.engine().log().contains("none.png"));
    EXPECT_TRUE(test::near(p.at(940, 360), {1, 1, 0}));
    EXPECT_TRUE(test::near(p.at(940, 360 - 80), {0, 0, 0})) << "clipped by the view";
    int white = 0, red = 0;
    for (int x = 440; x < 840; ++x)
        for (int y = 510; y < 610; ++y) {
            white += test::near(p.at(x, y), {1, 1, 1}, 0.1f) ? 1 : 0;
            red += test::near(p.at(x, y), {1, 0, 0}, 0.1f) ? 1 : 0;
        }
    EXPECT_GT(white, 500) << "the label";
    EXPECT_GT(red, 500) << "its rim";
}

// A button's look follows the mouse; a window draws its title bar; a circle
// leaves its corners clear.
TEST_F(GameWindowTest, ButtonLooksWindowBarsAndShapesReachTheScreen) {
    test::Harness& g = start();
    g.load_text(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Back", "components": [{"type": "UiRect", "anchor_min": [0, 0], "anchor_max": [1, 1], "size": [0, 0]},
            {"type": "Image", "color": [0, 0, 0, 1]}]},
        {"name": "Go", "components": [{"type": "UiRect", "position": [-300, 0], "size": [200, 100]}, {"type": "Image"},
            {"type": "Button", "normal_color": [1, 0, 0, 1], "hover_color": [0, 1, 0, 1], "pressed_color": [0, 0, 1, 1]}]},
        {"name": "Off", "components": [{"type": "UiRect", "position": [-300, -200], "size": [200, 100]}, {"type": "Image"},
            {"type": "Button", "interactable": false, "disabled_color": [0.5, 0.5, 0.5, 1]}]},
        {"name": "Dialog", "components": [{"type": "UiRect", "position": [200, 0], "size": [400, 300]},
            {"type": "Image", "color": [1, 1, 1, 1]},
            {"type": "Window", "title": "Daily", "bar_height": 50, "bar_color": [0, 0, 1, 1]}]},
        {"name": "Dot", "components": [{"type": "UiRect", "position": [-300, 200], "size": [100, 100]},
            {"type": "Image", "color": [1, 1, 0, 1], "shape": "circle"}]}]}]})");
    open(g);
    // Takes a new shot for each call, so an event pushed just before has been handled by the time
    // the colour is read.
    auto seen = [&](int x, int y) { return shot().at(x, y); };
    EXPECT_TRUE(test::near(seen(340, 360), {1, 0, 0}));
    const Vec2 go = centre_of(g, "Canvas/Go");
    // Built by hand because motion events keep their position in other fields than button events.
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = static_cast<Sint32>(go.x);
    move.motion.y = static_cast<Sint32>(go.y);
    SDL_PushEvent(&move);
    EXPECT_TRUE(test::near(seen(340, 360), {0, 1, 0})) << "hover";
    // No release follows, so the button is still held when the picture is taken. The remaining
    // checks share that one picture.
    push_mouse(SDL_MOUSEBUTTONDOWN, go);
    const test::Picture p = shot();
    EXPECT_TRUE(test::near(p.at(340, 360), {0, 0, 1})) << "pressed";
    EXPECT_TRUE(test::near(p.at(340, 560), {0.5f, 0.5f, 0.5f})) << "not interactable";
    // The dialog is 300 high about y 360, so its top edge is at 210 and the bar covers 210 to 260.
    // The point is 10 below the edge.
    EXPECT_TRUE(test::near(p.at(840, 360 - 150 + 10), {0, 0, 1})) << "title bar";
    EXPECT_TRUE(test::near(p.at(840, 360), {1, 1, 1})) << "window body";
    EXPECT_TRUE(test::near(p.at(340, 160), {1, 1, 0})) << "circle centre";
    // 47 across and 47 up is about 66 from the centre: outside the circle's radius of 50, yet
    // inside the element's square.
    EXPECT_TRUE(test::near(p.at(340 - 47, 160 - 47), {0, 0, 0})) << "circle corner";
}

// A button stands raised on its shadow, lighter at its top than at its foot,
// and sinks onto the shadow while pressed; icons keep the shape they name.
TEST_F(GameWindowTest, ButtonsStandRaisedAndIconsKeepTheirShapes) {
    test::Harness& g = start();
    g.load_text(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Back", "components": [{"type": "UiRect", "anchor_min": [0, 0], "anchor_max": [1, 1], "size": [0, 0]},
            {"type": "Image", "color": [1, 1, 1, 1]}]},
        {"name": "Go", "components": [{"type": "UiRect", "position": [-300, 0], "size": [200, 100]},
            {"type": "Image", "color": [0.2, 0.4, 0.9, 1], "shape": "rounded"}, {"type": "Button"}]},
        {"name": "Life", "components": [{"type": "UiRect", "position": [200, 0], "size": [100, 100]},
            {"type": "Image", "color": [1, 0, 0, 1], "shape": "heart"}]},
        {"name": "Kit", "components": [{"type": "UiRect", "position": [200, 200], "size": [100, 100]},
            {"type": "Image", "color": [1, 0, 0, 1], "shape": "kit"}]}]}]})");
    open(g);
    const test::Picture up = shot();
    EXPECT_GT(up.at(340, 318).b, up.at(340, 402).b + 0.1f) << "lighter at the top";
    EXPECT_LT(up.at(340, 412).r, 0.9f) << "a shadow under the foot";
    EXPECT_TRUE(test::near(up.at(840, 370), {1, 0, 0}, 0.15f)) << "the heart's middle";
    EXPECT_TRUE(test::near(up.at(840, 312), {1, 1, 1})) << "the notch between its lobes";
    EXPECT_TRUE(test::near(up.at(795, 405), {1, 1, 1})) << "beside its point";
    EXPECT_TRUE(test::near(up.at(840, 167), {1, 1, 1}, 0.1f)) << "the kit's cross";
    EXPECT_TRUE(test::near(up.at(872, 167), {1, 0, 0}, 0.25f)) << "its case beside the cross";
    EXPECT_TRUE(test::near(up.at(840, 123), {1, 1, 1})) << "under its handle";
    EXPECT_TRUE(test::near(up.at(796, 116), {1, 1, 1})) << "beside its handle";
    push_mouse(SDL_MOUSEBUTTONDOWN, centre_of(g, "Canvas/Go"));
    const test::Picture down = shot();
    EXPECT_GT(down.at(340, 411).b, down.at(340, 411).r + 0.2f) << "the face sinks over its shadow";
}

TEST_F(GameWindowTest, WorldMeshesAreLitFlatOrSeeThroughAsAsked) {
    test::Harness& g = start();
    g.load_text(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera",
            "background": [0, 0, 0, 1], "horizon": [0, 0, 0, 1]}]},
        {"name": "Sun", "rotation": [0, 0, 0], "components": [{"type": "Light", "ambient": [0, 0, 0, 1]}]},
        {"name": "Lit", "position": [-3, 0, 0], "components": [{"type": "MeshRenderer", "primitive": "box",
            "color": [1, 0, 0, 1]}]},
        {"name": "Sheet", "position": [0, 0, 0], "rotation": [-90, 0, 0], "scale": [2, 1, 2],
            "components": [{"type": "MeshRenderer", "primitive": "plane", "color": [0.2, 0.4, 0.6, 1], "lit": false}]},
        {"name": "Glass", "position": [3, 0, 0], "components": [{"type": "MeshRenderer", "primitive": "sphere",
            "color": [0, 1, 0, 0.5], "lit": false}]}]})");
    open(g);
    // The sun shines along its forward axis: into the scene lights the faces
    // turned to the camera, out of it leaves them dark (there is no ambient).
    const Vec3 into = shot().at(640 - 3 * k_unit, 360);
    EXPECT_TRUE(test::near(into, {1.0f, 0.0f, 0.0f})) << into.r << " " << into.g << " " << into.b;
    // Half a turn about y points the light back at the camera, so the box's front gets no light
    // and, without ambient, goes black.
    g.object("Sun").transform().set_euler_angles({0, 180, 0});
    const test::Picture p = shot();
    EXPECT_TRUE(test::near(p.at(640 - 3 * k_unit, 360), {0, 0, 0}));
    // The tolerance is tighter than the usual 0.06, so even slight shading of the unlit sheet
    // would fail.
    EXPECT_TRUE(test::near(p.at(640, 360), {0.2f, 0.4f, 0.6f}, 0.02f)) << "a flat sheet keeps its colour";
    // Green at alpha 0.5 over the black background: 0.5 x 1 + 0.5 x 0 = 0.5.
    EXPECT_TRUE(test::near(p.at(640 + 3 * k_unit, 360), {0, 0.5f, 0}, 0.03f)) << "half see-through";
}

// A small box in front of a wall, the sun shining past it into the scene at
// a slant: its shadow lands on the wall beside it while shadows are on, and
// the far sheet fades toward the horizon colour.
TEST_F(GameWindowTest, TheSunCastsShadowsThatASettingTurnsOffAndTheDistanceFades) {
    test::Harness& g = start();
    g.load_text(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera",
            "background": [0, 0, 1, 1], "horizon": [0, 0, 1, 1]}]},
        {"name": "Sun", "rotation": [0, 30, 0], "components": [{"type": "Light", "ambient": [0.2, 0.2, 0.2, 1]}]},
        {"name": "Block", "position": [-2, -2, -1], "components": [{"type": "MeshRenderer", "primitive": "box",
            "color": [1, 0, 0, 1]}]},
        {"name": "Wall", "position": [0, -2, 3], "scale": [12, 3, 0.5], "components": [{"type": "MeshRenderer",
            "primitive": "box", "color": [1, 1, 1, 1]}]},
        {"name": "Far", "position": [0, 0, 110], "scale": [400, 60, 1], "components": [{"type": "MeshRenderer",
            "primitive": "box", "color": [1, 0, 0, 1], "lit": false}]}]})");
    open(g);
    // The sun turned 30 degrees toward +x throws the block's shadow 3.75 * tan(30) units right of it, on the
    // wall's face 12.75 units from the camera.
    const float shadow_at = -2.0f + 3.75f * std::tan(glm::radians(30.0f));
    const int shadow_x = 640 + static_cast<int>(shadow_at * k_unit * 10.0f / 12.75f);
    const int lit_x = 640 + 3 * k_unit;
    const int row = 360 + static_cast<int>(2.0f * k_unit * 10.0f / 12.75f);
    const test::Picture on = shot();
    EXPECT_LT(on.at(shadow_x, row).r, 0.5f * on.at(lit_x, row).r) << "in the block's shadow";
    engine::Settings s = g.engine().settings();
    s.shadows = false;
    g.engine().change_settings(s);
    const test::Picture off = shot();
    EXPECT_TRUE(test::near(off.at(shadow_x, row), off.at(lit_x, row))) << "no shadow while they are off";
    const Vec3 far = off.at(640, 300);
    EXPECT_GT(far.b, 0.3f) << "fogged toward the horizon";
    EXPECT_GT(far.r, 0.2f) << "but not wholly";
}

TEST_F(GameWindowTest, LosingFocusPausesTheGame) {
    test::Harness& g = start();
    g.load("MENU");
    // Runs on real time instead of fixed steps.
    open(g, false);
    // The display's own focus events for a new window come late: let them.
    for (int i = 0; i < 20; ++i) {
        frames(1);
        SDL_Delay(20);
    }
    // Runs up to 20 frames until the window reaches the wanted state and tells whether it did, so
    // the test doesn't depend on the exact frame in which the event arrives.
    auto until = [&](bool paused) {
        for (int i = 0; i < 20 && window->paused() != paused; ++i) frames(1);
        return window->paused() == paused;
    };
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    ASSERT_TRUE(until(true));
    const long paused_at = g.engine().time().frame_count;
    // The window still goes through whole frames while paused, but the engine's frame count must
    // stand still.
    frames(3);
    EXPECT_EQ(g.engine().time().frame_count, paused_at);
    // The same event is used again with just its kind changed.
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    ASSERT_TRUE(until(false));
    const long resumed_at = g.engine().time().frame_count;
    frames(2);
    // Exactly two: the frames spent in the pause are not made up for afterwards.
    EXPECT_EQ(g.engine().time().frame_count, resumed_at + 2);
}

TEST_F(GameWindowTest, F12SavesAPictureInTheDataFolder) {
    test::Harness& g = start();
    g.load("MENU");
    open(g);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F12;
    SDL_PushEvent(&e);
    frames(1);
    int pngs = 0;
    // Counts just the files that can be read back as pictures, so an empty or broken PNG doesn't
    // pass. The folder is the one open() gave the window for screenshots.
    for (const auto& f : std::filesystem::directory_iterator(dir / "data"))
        if (f.path().extension() == ".png" && test::read_png(f.path())) ++pngs;
    EXPECT_EQ(pngs, 1);
}

} // namespace
