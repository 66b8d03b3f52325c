// While saved progress cannot be written the player sees why, over the menus
// and the level's HUD alike, and the notice goes once a save succeeds.
#include "engine/window/game_window.hpp"

#include "engine/core/engine.hpp"
#include "engine/store/store.hpp"
#include "tests/frontend/frontend_support.hpp"
#include "tests/support/power_cut_vfs.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

class SaveNotice : public ::testing::Test {
protected:
    void TearDown() override {
        window.reset();
        std::filesystem::remove_all(dir);
    }
    // Pixels of the notice's dark red along the top of the last frame.
    int notice_pixels() {
        std::string error;
        EXPECT_TRUE(window->save_screenshot(dir / "shot.png", error)) << error;
        const auto shot = test::read_png(dir / "shot.png");
        if (!shot) return -1;
        int top = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < shot->width; ++x) top += test::near(shot->at(x, y), {0.55f, 0.08f, 0.05f}) ? 1 : 0;
        return top;
    }
    void save_something(int coins) {
        game.store().write_int("coins", coins);
        game.store().flush();
    }

    std::filesystem::path dir = test::make_temp_dir("save-notice");
    // Under the store, so the disk can fill on the test's word.
    test::PowerCutVfs disk{std::numeric_limits<long>::max()};
    test::Harness game{test::Harness::Options{true, {}}};
    std::unique_ptr<engine::GameWindow> window;
};

TEST_F(SaveNotice, AFullDiskIsShownOverMenusAndHudUntilASaveSucceeds) {
    game.load("MENU");
    window = std::make_unique<engine::GameWindow>(game.engine(), test::test_window_settings(dir));
    ASSERT_TRUE(test::opened(*window));
    test::run_frames(*window, 2);
    EXPECT_EQ(window->save_notice_text(), "");
    EXPECT_EQ(notice_pixels(), 0);

    disk.set_disk_full(true);
    save_something(5);
    test::run_frames(*window, 2);
    EXPECT_EQ(window->save_notice_text(), "Progress cannot be saved: the disk is full");
    EXPECT_GT(notice_pixels(), 1000);

    game.load("LVL_01");
    test::run_frames(*window, 2);
    EXPECT_EQ(window->save_notice_text(), "Progress cannot be saved: the disk is full");
    EXPECT_GT(notice_pixels(), 1000);

    disk.set_disk_full(false);
    save_something(6);
    test::run_frames(*window, 2);
    EXPECT_EQ(window->save_notice_text(), "");
    EXPECT_EQ(notice_pixels(), 0);
}

} // namespace
