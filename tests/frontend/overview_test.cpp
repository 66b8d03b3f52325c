// The side view of a whole level that designers and reviewers read.
#include "engine/render/overview.hpp"
#include "tests/frontend/frontend_support.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

// What one run of the game left behind: its exit status and output, and the picture if one could
// be read. An empty picture is an expected result for the failure cases, so callers check it
// before use.
struct Overview {
    test::GameRun run;
    std::optional<test::Picture> picture;
};

// Runs the real game in a fresh directory of its own, so no saved data carries over from one call
// to the next. The file name may hold folders, and none are made for it, which is how a test asks
// for a path that cannot be written.
Overview overview(const std::string& scene, const std::string& file_name = "overview.png") {
    const auto dir = test::make_temp_dir("overview");
    const auto file = dir / file_name;
    Overview o;
    o.run = test::run_game({"--scene", scene, "--overview", file.string(), "--data-dir", (dir / "data").string()});
    o.picture = test::read_png(file);
    // The picture is already in memory by now, so the directory can go before the caller looks at
    // it.
    std::filesystem::remove_all(dir);
    return o;
}

// Pixels near `colour` around a world point of the picture.
int near_point(const test::Picture& p, const engine::OverviewFrame& f, Vec3 world, Vec3 colour) {
    // Measured from the left edge of the frame: with lo.x at -2, world x 3 and 16 pixels per unit
    // this is column 80.
    const int cx = static_cast<int>((world.x - f.lo.x) * f.pixels_per_unit);
    // World y goes up and picture rows go down, so the distance is taken from the frame's top,
    // hi.y, and starts at row world_top.
    const int cy = f.world_top + static_cast<int>((f.hi.y - world.y) * f.pixels_per_unit);
    int n = 0;
    // A square of 80 by 80 pixels, clipped to the picture so that a point near its edge reads no
    // pixel outside it.
    for (int y = std::max(cy - 40, 0); y < std::min(cy + 40, p.height); ++y)
        for (int x = std::max(cx - 40, 0); x < std::min(cx + 40, p.width); ++x)
            n += test::near(p.at(x, y), colour) ? 1 : 0;
    return n;
}

TEST(Overview, ShowsTheWholeLevelWithItsFinishAndHazardsMarked) {
    const Overview o = overview("LVL_07");
    ASSERT_EQ(o.run.status, 0) << o.run.output;
    ASSERT_TRUE(o.picture);

    // The same level loaded in this process gives the frame and object positions that the game's
    // picture is held against.
    test::Harness game;
    game.load("LVL_07");
    const auto frame = engine::overview_frame(game.scene());
    ASSERT_TRUE(frame);
    EXPECT_EQ(o.picture->width, frame->picture_pixels.x);
    EXPECT_EQ(o.picture->height, frame->picture_pixels.y);
    // From the wall behind the start to past the finish, at the readable scale.
    const auto ground = engine::collider_box(game.object("Level"), true);
    ASSERT_TRUE(ground);
    EXPECT_LE(frame->lo.x, ground->lo.x);
    EXPECT_GE(frame->hi.x, ground->hi.x);
    EXPECT_GE(frame->pixels_per_unit, 16.0f);
    // The picture spans the ground and 4 units more, to within one unit: ground 100 units long at
    // 16 pixels per unit should give 1664 pixels, give or take 16.
    EXPECT_NEAR(o.picture->width, (ground->hi.x - ground->lo.x + 4.0f) * frame->pixels_per_unit,
                frame->pixels_per_unit);

    const Vec3 finish = game.object("Finish").transform().position();
    EXPECT_GT(near_point(*o.picture, *frame, finish, Vec3(0.1f, 0.75f, 0.25f)), 40) << "the finish in green";
    const Vec3 fire = game.object("Fire").transform().position();
    EXPECT_GT(near_point(*o.picture, *frame, fire, Vec3(1.0f, 0.45f, 0.05f)), 40) << "the fire in orange";
    EXPECT_GT(o.picture->distinct_colours(), 100);
}

TEST(Overview, WhatCannotBeDrawnIsAClearFailure) {
    const Overview menu = overview("MENU");
    EXPECT_EQ(menu.run.status, 1);
    EXPECT_NE(menu.run.output.find("MENU has no colliders to draw an overview of"), std::string::npos)
        << menu.run.output;
    EXPECT_FALSE(menu.picture);

    // The scene is not at fault here, only the target, whose folders do not exist, so the run must
    // fail on writing.
    const Overview unwritable = overview("LVL_01", "missing/folder/overview.png");
    EXPECT_EQ(unwritable.run.status, 1);
    EXPECT_NE(unwritable.run.output.find("overview: cannot write"), std::string::npos) << unwritable.run.output;
}

} // namespace
