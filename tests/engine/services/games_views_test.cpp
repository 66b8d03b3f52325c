/*
 * Drives the achievements and leaderboard screen through a whole engine: reports go into a
 * LocalGamesService writing to a temporary folder, and the texts and sizes of the objects the
 * screen adds to the scene are read back. Reports are answered while frames run, so a test that
 * reports first settles, then asks the service to show a view and runs one more frame before
 * looking at the scene. Closing by the control or the key is likewise seen a frame later.
 */
#include "engine/services/games_views.hpp"

#include "engine/services/local_games_service.hpp"
#include "engine/services/platform_services.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

const char* const k_scene = R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Button", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "Button"}]}]}]})";

class GamesViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        service = &h.engine().services().use_games(std::make_unique<engine::LocalGamesService>(h.log(), dir));
        // Ids paired with the titles to show: achievements first, leaderboards second. Their order
        // gives the row numbers, so "level" is Achievement 1 and "secret" Achievement 2.
        engine::show_games_views(h.engine(), *service,
                                 {{{"level", "Levels conquered"}, {"secret", "Never reported"}}, {{"coins", "Coins"}}});
        service->activate();
        h.load_text(k_scene);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Frames until the service has answered every report.
    void settle(int reports) {
        // Counts against all answers since the test began, not since the last call. The sleep
        // gives the service real time to work between frames, and the loop gives up after 2000 of
        // them.
        for (int frame = 0; frame < 2000 && answers < reports; ++frame) {
            h.frames(1);
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_EQ(answers, reports);
    }
    engine::LocalGamesService::ReportDone counted() {
        return [this](bool) { ++answers; };
    }
    bool screen_shown() { return h.scene().find("Games view") != nullptr; }

    std::filesystem::path dir = test::make_temp_dir("views");
    test::Harness h;
    engine::LocalGamesService* service = nullptr;
    int answers = 0;
};

TEST_F(GamesViewsTest, AchievementsShowTheirProgressAndCloseWithTheControl) {
    service->report_progress("level", 5 * 5.555555f, counted());
    settle(1);
    EXPECT_FALSE(screen_shown());
    service->show_achievements();
    h.frames(1);
    ASSERT_TRUE(screen_shown());
    EXPECT_EQ(h.text("Games view/Panel/Achievement 1/Title"), "Levels conquered");
    // 5 * 5.555555 is about 27.78: the text cuts the fraction off, while the bar below keeps it.
    EXPECT_EQ(h.text("Games view/Panel/Achievement 1/Percent"), "27%");
    EXPECT_EQ(h.text("Games view/Panel/Achievement 2/Percent"), "0%");
    const float bar = h.object("Games view/Panel/Achievement 1/Bar").get<engine::UiRect>()->size.x;
    EXPECT_FLOAT_EQ(h.object("Games view/Panel/Achievement 1/Bar/Progress").get<engine::UiRect>()->size.x,
                    bar * static_cast<float>(5 * 5.555555f) / 100.0f);
    ASSERT_TRUE(h.click("Games view/Panel/Close"));
    h.frames(1);
    EXPECT_FALSE(screen_shown());
    EXPECT_EQ(service->open_view(), engine::GamesView::None);
}

TEST_F(GamesViewsTest, AnAchievementJustShortOfDoneDoesNotReadAsDone) {
    // 18 * 5.555555 is about 99.99999, which rounding would turn into 100%.
    service->report_progress("level", 18 * 5.555555f, counted());
    settle(1);
    service->show_achievements();
    h.frames(1);
    EXPECT_EQ(h.text("Games view/Panel/Achievement 1/Percent"), "99%");
}

TEST_F(GamesViewsTest, TheLeaderboardListsTheBestScoresWithTheirDatesAndTheBackKeyClosesIt) {
    service->show_leaderboard();
    h.frames(1);
    EXPECT_EQ(h.text("Games view/Panel/Leaderboard 1"), "Coins");
    EXPECT_EQ(h.text("Games view/Panel/Leaderboard 1 empty"), "No scores yet");
    service->close_view();
    h.frames(1);

    // Reported out of order, so the rows can only match if the scores are sorted: 900, 450, 120.
    for (const int score : {120, 900, 450}) service->report_score(score, "coins", counted());
    settle(3);
    service->show_leaderboard();
    h.frames(1);
    const auto best = service->best_scores("coins", 3);
    for (int rank = 1; rank <= 3; ++rank) {
        const std::string row = "Games view/Panel/Leaderboard 1 score " + std::to_string(rank);
        EXPECT_EQ(h.text(row + "/Score"), std::to_string(best[static_cast<std::size_t>(rank - 1)].score));
        EXPECT_EQ(h.text(row + "/Date"), best[static_cast<std::size_t>(rank - 1)].date);
    }
    // The loop only shows that screen and service agree; this pins the value itself.
    EXPECT_EQ(h.text("Games view/Panel/Leaderboard 1 score 1/Score"), "900");

    h.engine().input().begin_frame();
    h.engine().input().press_key("Escape");
    // The screen must take the key within this frame, so that the game beneath does not react to
    // it too.
    h.engine().frame(test::Harness::k_frame);
    EXPECT_FALSE(h.engine().input().key_down("Escape")) << "used up by the screen";
    h.frames(1);
    EXPECT_FALSE(screen_shown());
}

} // namespace
