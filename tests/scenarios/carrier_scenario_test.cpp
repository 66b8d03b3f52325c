#include "tests/support/harness.hpp"
#include "tests/support/run_game.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Each carrier from the player's own controls: board, ride with the controls
// idle, be let go at the end and walk off.
class CarrierRun : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    test::GameRun run(const std::string& scene, const std::string& input) {
        const auto script = std::filesystem::path(BEARBLADE_TEST_DIR) / "scenarios" / input;
        return test::run_game({"--headless", "--scene", scene, "--data-dir", (m_dir / "data").string(), "--input",
                               script.string()});
    }
    std::filesystem::path m_dir = test::make_temp_dir("carriers");
};

TEST_F(CarrierRun, LiftOfLevelThreeTakesTheBearUpTheCliff) {
    const auto result = run("LVL_03", "lvl03_lift.txt");
    EXPECT_EQ(result.status, 0) << result.output;
}

// The second visit finds the rug where the first left it.
TEST_F(CarrierRun, RugsOfLevelFiveFlyOutAndOnTheNextVisitBack) {
    auto result = run("LVL_05", "lvl05_rug_out.txt");
    ASSERT_EQ(result.status, 0) << result.output;
    result = run("LVL_05", "lvl05_rug_back.txt");
    EXPECT_EQ(result.status, 0) << result.output;
}

// With the rug at the far end the level is no dead end: a double jump climbs
// past the shelf.
TEST_F(CarrierRun, LevelFiveWithTheRugAwayIsClimbedByADoubleJump) {
    auto result = run("LVL_05", "lvl05_rug_out.txt");
    ASSERT_EQ(result.status, 0) << result.output;
    result = run("LVL_05", "lvl05_double_jump_up.txt");
    EXPECT_EQ(result.status, 0) << result.output;
}

} // namespace
