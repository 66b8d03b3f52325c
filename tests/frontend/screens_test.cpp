// The real game binary under the test display: what a player would see.
#include "engine/core/camera.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/view/ui_layout.hpp"
#include "tests/frontend/frontend_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

using engine::Vec3;

// What one run of the game left behind; the picture is empty if it could not be read, so tests
// assert it before use.
struct Shot {
    test::GameRun run;
    std::optional<test::Picture> picture;
};

// Runs the real game for the given number of frames at the given window size and reads its
// screenshot back. Each call has its own data directory, so only the script below sets the saved
// state.
Shot screenshot(const std::string& scene, int frames, int width, int height) {
    const auto dir = test::make_temp_dir("shot");
    const auto file = dir / (scene + ".png");
    // A player who gave consent, so its panel covers nothing.
    const auto consented = dir / "consented.txt";
    std::ofstream(consented) << "set-int privacy 1\n";
    Shot s;
    s.run = test::run_game({"--scene", scene, "--input", consented.string(), "--frames", std::to_string(frames),
                            "--screenshot", file.string(), "--data-dir", (dir / "data").string(), "--size",
                            std::to_string(width) + "x" + std::to_string(height)});
    s.picture = test::read_png(file);
    std::filesystem::remove_all(dir);
    return s;
}

// Every shown button of the menu has its colour where the layout puts it, at
// the window's own size and at another shape of window.
TEST(Screens, MenuButtonsShowWhereTheLayoutPutsThem) {
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{900, 700}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const Shot shot = screenshot("MENU", 3, w, h);
        ASSERT_EQ(shot.run.status, 0) << shot.run.output;
        ASSERT_TRUE(shot.picture);
        const test::Picture& p = *shot.picture;
        // The size is settled before any pixel is read, as positions below are worked out from w
        // and h.
        ASSERT_EQ(p.width, w);
        ASSERT_EQ(p.height, h);
        EXPECT_GT(p.distinct_colours(), 50) << "a blank or flat screen";

        // A second copy of the menu in this process, brought to the same state by the same consent
        // and the same three frames, tells where the buttons ought to be.
        test::Harness game;
        game.store().write_int("privacy", 1);
        game.load("MENU");
        for (int i = 0; i < 3; ++i) game.engine().frame(1.0f / 60.0f);
        const engine::UiFrame ui = engine::layout_ui(game.scene(), {w, h});
        int buttons = 0;
        for (const engine::UiElement& e : ui.elements) {
            const auto* button = e.object->get<engine::Button>();
            const auto* image = e.object->get<engine::Image>();
            // Only buttons with a full-strength colour can be compared: a disabled one may be
            // tinted otherwise, and a translucent one mixes with what lies behind it.
            if (!button || !image || !button->interactable || image->color.a < 1.0f) continue;
            ++buttons;
            // Near the left edge, clear of the label.
            const engine::Vec2 at = ui.point(e, {0.08f, 0.5f});
            // The layout counts y from the bottom and the picture counts rows from the top: in a
            // 720-pixel window, y 0 is row 719.
            const Vec3 seen = p.at(static_cast<int>(at.x), h - 1 - static_cast<int>(at.y));
            const Vec3 normal = Vec3(image->color) * Vec3(button->normal_color);
            const Vec3 hover = Vec3(image->color) * Vec3(button->hover_color);
            // Either colour will do, because the test does not control where the pointer rests
            // over the real window.
            EXPECT_TRUE(test::near(seen, normal) || test::near(seen, hover))
                << e.object->path() << " at " << at.x << "," << at.y << " shows " << seen.r << " " << seen.g << " "
                << seen.b;
        }
        // Keeps the test from passing when the filter above has skipped everything.
        EXPECT_GE(buttons, 3);
    }
}

bool vest_red(Vec3 c) { return c.r > 0.45f && c.g < 0.25f && c.b < 0.25f; }
// Goes by the ratio of the channels, so shade matters little: (0.4, 0.28, 0.2) passes, as 0.4 >
// 0.364 and 0.28 > 0.26, while any grey fails. A dark red can pass both this and vest_red.
bool fur_brown(Vec3 c) { return c.r > 0.2f && c.r > c.g * 1.3f && c.g > c.b * 1.3f && c.r < 0.8f; }

// Where the main camera shows a world point, in picture pixels from the top left.
engine::Vec2 project(const engine::Camera& camera, Vec3 world, engine::Vec2 size) {
    const engine::Transform& t = camera.object().transform();
    // Undoes the camera's position and rotation, which leaves z as the distance ahead. The
    // division below needs that to be above zero, so the point must lie in front of the camera.
    const Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    // The field of view is the vertical one: 90 degrees gives 1, and 60 degrees gives about 1.73.
    const float f = 1.0f / std::tan(glm::radians(camera.field_of_view) * 0.5f);
    // Only x is scaled by height over width, so a wider window shows more at the sides and the
    // same from top to bottom.
    const engine::Vec2 ndc(local.x * f * size.y / size.x / local.z, local.y * f / local.z);
    // Maps -1..1 to pixels and turns y over: (0, 0) lands at (640, 360) in a 1280 by 720 picture,
    // and y = 1 on the top row.
    return {(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y};
}

TEST(Screens, TheBearStandsWhereTheCameraShowsThePlayer) {
    const Shot shot = screenshot("LVL_01", 30, 1280, 720);
    ASSERT_EQ(shot.run.status, 0) << shot.run.output;
    ASSERT_TRUE(shot.picture);
    const test::Picture& p = *shot.picture;
    EXPECT_GT(p.distinct_colours(), 100);

    test::Harness game;
    game.load("LVL_01");
    // As many frames as the game ran before its screenshot, so that player and camera have moved
    // equally far in both.
    for (int i = 0; i < 30; ++i) game.engine().frame(1.0f / 60.0f);
    const engine::Camera* camera = game.scene().main_camera();
    ASSERT_NE(camera, nullptr);
    // One unit above the player's own position, to aim at the body and not at that point itself.
    const Vec3 chest = game.object("Player").transform().position() + Vec3(0.0f, 1.0f, 0.0f);
    const engine::Vec2 at = project(*camera, chest, {1280, 720});
    int vest = 0, fur = 0;
    // A square of up to 120 by 120 pixels around the chest, clipped to the picture. The counts
    // asked for below are a small part of its 14400 pixels, which leaves room for pose and
    // shading.
    for (int y = std::max(0, static_cast<int>(at.y) - 60); y < std::min(p.height, static_cast<int>(at.y) + 60); ++y)
        for (int x = std::max(0, static_cast<int>(at.x) - 60); x < std::min(p.width, static_cast<int>(at.x) + 60);
             ++x) {
            vest += vest_red(p.at(x, y)) ? 1 : 0;
            fur += fur_brown(p.at(x, y)) ? 1 : 0;
        }
    EXPECT_GT(vest, 100) << "the vest near " << at.x << "," << at.y;
    EXPECT_GT(fur, 200) << "the fur near " << at.x << "," << at.y;
}

TEST(Screens, AScreenshotThatCannotBeWrittenIsAClearFailure) {
    const auto dir = test::make_temp_dir("noshot");
    // The folders in this path do not exist, so the scene itself is fine and only writing the
    // picture can fail.
    const test::GameRun run = test::run_game({"--scene", "MENU", "--screenshot", (dir / "missing/dir/x.png").string(),
                                              "--data-dir", (dir / "data").string()});
    std::filesystem::remove_all(dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("screenshot"), std::string::npos) << run.output;
}

} // namespace
