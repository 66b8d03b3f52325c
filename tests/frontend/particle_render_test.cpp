/*
 * Draws a small scene of two emitters and a wall in a game window, saves a screenshot and checks
 * chosen pixels of it. The camera looks along +z from z = -10, so each sampled point is an offset
 * from the picture's centre at (640, 360). The window is closed before the picture is read back
 * from disk.
 */
#include "engine/fx/particle_emitter.hpp"

#include "tests/frontend/frontend_support.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

// A burst of red particles in front of a black sky, and one hidden behind a
// white wall: what is alive shows, blended soft at the rim, and solid meshes
// hide what lies behind them.
TEST(ParticleRender, LiveParticlesShowAsSoftDiscsFacingTheCamera) {
    const auto dir = test::make_temp_dir("particles");
    {
        test::Harness g;
        // One particle per emitter, with no speed and a lifetime of 10 seconds, gives a still disc
        // 2 units wide that outlives the few frames run here.
        g.load_text(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera",
                "background": [0, 0, 0, 1], "horizon": [0, 0, 0, 1]}]},
            {"name": "Sparks", "position": [-2, 0, 0], "components": [{"type": "ParticleEmitter", "burst": 1,
                "speed": [0, 0], "lifetime": [10, 10], "start_size": 2, "end_size": 2,
                "start_color": [1, 0, 0, 1], "end_color": [1, 0, 0, 1]}]},
            {"name": "Wall", "position": [3, 0, 0], "scale": [3, 3, 0.1], "components": [{"type": "MeshRenderer",
                "primitive": "box", "color": [1, 1, 1, 1], "lit": false}]},
            {"name": "Hidden", "position": [3, 0, 2], "components": [{"type": "ParticleEmitter", "burst": 1,
                "speed": [0, 0], "lifetime": [10, 10], "start_size": 2, "end_size": 2,
                "start_color": [0, 0, 1, 1], "end_color": [0, 0, 1, 1]}]}]})");
        g.object("Sparks").get<engine::ParticleEmitter>()->play();
        g.object("Hidden").get<engine::ParticleEmitter>()->play();

        engine::GameWindow window(g.engine(), test::test_window_settings(dir));
        ASSERT_TRUE(test::opened(window));
        test::run_frames(window, 2);
        // The last frame is stepped by hand so that the screenshot falls between render and
        // present.
        window.poll_events();
        window.advance();
        window.render();
        std::string error;
        ASSERT_TRUE(window.save_screenshot(dir / "shot.png", error)) << error;
        window.present();
    }
    const auto p = test::read_png(dir / "shot.png");
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(p);
    // Pixels per world unit at the camera's distance of 10 (60 degrees, 720 high).
    const int unit = static_cast<int>(360.0f / (10.0f * std::tan(glm::radians(30.0f))));
    const Vec3 middle = p->at(640 - 2 * unit, 360);
    EXPECT_TRUE(test::near(middle, {1, 0, 0})) << middle.r << " " << middle.g << " " << middle.b;
    // Nine tenths of the disc's radius of one unit: 62 * 9 / 10 is 55, so column 571.
    const Vec3 rim = p->at(640 - 2 * unit + unit * 9 / 10, 360);
    EXPECT_GT(rim.r, 0.02f) << "the rim is drawn";
    EXPECT_LT(rim.r, 0.6f) << "and fades into the sky";
    EXPECT_TRUE(test::near(p->at(640 + 3 * unit, 360), {1, 1, 1})) << "the wall hides the particle behind it";
    // Seen at the wall's depth, the hidden disc covers about x = 1.67 to 3.33, inside the wall's
    // 1.5 to 4.5, so no blue may show anywhere.
    EXPECT_EQ(p->count_near({0, 0, 1}, 0.1f), 0);
}

} // namespace
