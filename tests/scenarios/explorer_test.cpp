// The explorer: random play that catches a bear leaving its level, writes the
// run as a replay that ends where it broke, and refuses what it cannot use.
#include "tests/support/harness.hpp"
#include "tests/support/run_game.hpp"
#include "tests/support/test_paths.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>

namespace {

// Each test gets a temporary folder of its own for altered assets and replays. TearDown deletes it
// even when an ASSERT has ended the test early.
class Explorer : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // The game's assets, with LVL_01 made a short floor with nothing below
    // and no wall at either end, so running on drops the bear out of the level.
    std::filesystem::path assets_with_a_bottomless_level() {
        const auto assets = m_dir / "assets";
        std::filesystem::create_directories(assets / "scenes");
        // These are links, so the altered level runs with the shipped prefabs, sounds and
        // controllers; remove_all later deletes the links and not their targets. "scenes" is a
        // real folder, so writing LVL_01.json there leaves the shipped level alone.
        for (const char* shared : {"prefabs", "sounds", "controllers.txt"})
            std::filesystem::create_symlink(test::asset_dir() / shared, assets / shared);
        // A unit box scaled to 16 about x = 4 spans x = -4 to 12, with its top at y = -0.5 + 0.5 =
        // 0. The unnamed stream closes at the end of the statement, so the file is complete before
        // a game reads it.
        std::ofstream(assets / "scenes" / "LVL_01.json") << R"({"objects": [
            {"prefab": "level_base"},
            {"name": "Ground", "position": [4, -0.5, 0], "scale": [16, 1, 4], "components": [{"type": "BoxCollider"}]}
        ]})";
        return assets;
    }

    std::filesystem::path m_dir = test::make_temp_dir("explorer");
};

// Gives the rest of the first line holding `label` and a space, or an empty string if there is
// none. The label becomes part of a regular expression, so special characters in it would act as a
// pattern.
std::string line_after(const std::string& output, const std::string& label) {
    std::smatch m;
    return std::regex_search(output, m, std::regex(label + " ([^\n]*)")) ? m[1].str() : std::string();
}

TEST_F(Explorer, ABearOutOfItsLevelFailsTheRunAndItsReplayEndsThere) {
    const auto assets = assets_with_a_bottomless_level();
    const auto replays = m_dir / "replays";
    // The fixed seed makes the run repeatable and settles the replay's file name, checked in full
    // below.
    const auto run = test::run_game({"--explore", "LVL_01", "--assets", assets.string(), "--frames", "3000", "--seed",
                                     "1", "--replays-to", replays.string()});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("fault: LVL_01 seed 1: frame "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(", outside the level (x "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("explored LVL_01: 1 runs"), std::string::npos) << run.output;

    const std::string replay = line_after(run.output, "replay:");
    // Fatal on a mismatch, because the next run is given this path.
    ASSERT_EQ(replay, (replays / "LVL_01-seed-1.replay").string()) << run.output;
    // Playback needs the same altered assets: on the shipped LVL_01 the recorded input would meet
    // different ground.
    const auto played = test::run_game({"--headless", "--replay", replay, "--assets", assets.string()});
    EXPECT_EQ(played.status, 0) << played.output;
    EXPECT_EQ(line_after(played.output, "final player:"), line_after(run.output, "final player:")) << played.output;
    EXPECT_EQ(line_after(played.output, "final digest:"), line_after(run.output, "final digest:")) << played.output;
}

TEST_F(Explorer, ARunThatHoldsLeavesNoReplay) {
    const auto replays = m_dir / "replays";
    const auto run = test::run_game({"--explore", "LVL_01", "--frames", "60", "--replays-to", replays.string()});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("explored LVL_01: 1 runs, 60 frames"), std::string::npos) << run.output;
    // is_empty throws on a missing path, so this also needs the run to have created the folder.
    EXPECT_TRUE(std::filesystem::is_empty(replays));
}

TEST_F(Explorer, RefusesWhatItCannotUse) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Status 2 goes with arguments refused as given, 1 with a level that fails to load. Each
    // message is a fragment searched for in the output.
    const std::vector<Case> cases = {
        {{"--runs", "2"}, 2, "--runs, --seconds and --replays-to belong to --explore LEVEL"},
        {{"--explore", "LVL_01", "--runs", "0"}, 2, "--runs needs a whole number of runs, 1 or more"},
        {{"--explore", "LVL_01", "--seconds", "-1"}, 2, "--seconds needs a number of seconds above 0"},
        {{"--explore", "LVL_01", "--runs", "2", "--seconds", "5"}, 2, "give one"},
        {{"--explore", "LVL_01", "--scene", "MENU"}, 2, "--explore plays its level headless"},
        {{"--explore", "LVL_01", "--data-dir", m_dir.string()}, 2, "--explore plays its level headless"},
        {{"--explore", "NOPE", "--replays-to", m_dir.string()}, 1, "cannot load NOPE"},
    };
    for (const Case& c : cases) {
        const auto run = test::run_game(c.args);
        EXPECT_EQ(run.status, c.status) << c.message << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

// Every shipped level, a few seeds each: a level that random play can leave,
// lock up or push out of range fails by its name, with the replay that shows it.
class ExploredLevel : public ::testing::TestWithParam<std::string> {};

// Called while the tests are being registered. Directory order is unspecified, so the names are
// sorted to keep the test order steady; the prefix leaves out scenes such as MENU.
std::vector<std::string> shipped_levels() {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(test::asset_dir() / "scenes"))
        if (const std::string name = entry.path().stem().string(); name.starts_with("LVL_")) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

TEST_P(ExploredLevel, HoldsThroughRandomPlay) {
    // Kept under the working directory, not a temporary folder, so a failing run's replay is still
    // there afterwards.
    const auto replays = std::filesystem::current_path() / "explorer-replays";
    const auto run = test::run_game({"--explore", GetParam(), "--runs", "3", "--replays-to", replays.string()});
    EXPECT_EQ(run.status, 0) << GetParam() << ": random play broke the level; each replay shows a run\n" << run.output;
}

// The level's name becomes the test's suffix, which must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Levels, ExploredLevel, ::testing::ValuesIn(shipped_levels()),
                         [](const auto& info) { return info.param; });

} // namespace
