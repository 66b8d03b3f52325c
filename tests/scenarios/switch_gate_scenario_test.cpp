#include "tests/support/harness.hpp"
#include "tests/support/run_game.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class LevelFourRun : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    test::GameRun run(const std::string& input) {
        return test::run_game({"--headless", "--scene", "LVL_04", "--data-dir", (m_dir / "data").string(), "--input",
                               input});
    }
    std::filesystem::path m_dir = test::make_temp_dir("lvl04");
};

TEST_F(LevelFourRun, SwitchOpensTheGateAndTheBearWalksThrough) {
    const auto script = std::filesystem::path(BEARBLADE_TEST_DIR) / "scenarios" / "lvl04_switch_gate.txt";
    const auto result = run(script.string());
    EXPECT_EQ(result.status, 0) << result.output;
}

TEST_F(LevelFourRun, WithoutTheSwitchTheGateStopsTheBear) {
    const auto input = m_dir / "input.txt";
    std::ofstream(input) << "set-position /Player 27.5 0 0\nwait 92\njoystick 1 0\nwait 120\n"
                            "expect-position /Player 29.6 0 0 0.05\nexpect-position Gate1/Door 30.3 2.55 0 0.01\n";
    const auto result = run(input.string());
    EXPECT_EQ(result.status, 0) << result.output;
}

} // namespace
