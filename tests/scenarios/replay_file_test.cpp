// Replays play from a fresh install with their own start, and a bad replay
// file or a clash of options is named and runs nothing.
#include "tests/support/harness.hpp"
#include "tests/support/run_game.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Each test writes its replay files into its own temporary folder, which goes away with the test.
class ReplayFile : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    // The number in the name keeps files apart: the table of bad cases writes all its files before
    // the first run, so a shared name would leave only the last text. The stream is a temporary,
    // so the text is written and closed before the path is returned.
    std::string file(const std::string& text) {
        const auto f = m_dir / ("r" + std::to_string(m_files++) + ".replay");
        std::ofstream(f) << text;
        return f.string();
    }
    std::filesystem::path m_dir = test::make_temp_dir("replay_file");
    int m_files = 0;
};

constexpr const char* k_start = "replay 1\nscene MENU\nseed 3\nclock 1798000000 60 %d.%m.%Y %H:%M\n";

TEST_F(ReplayFile, StartsWithItsOwnKeysAndFrameTimeAndEndsWithItsFinalState) {
    const auto run = test::run_game({"--headless", "--replay",
                                     file(std::string(k_start) +
                                          "start-int coins 7\nstart-float x 1.5\nstart-text \"a key\" two words\n"
                                          "frame-time 0.05\nwait 3\nexpect-int coins 7\nexpect-float x 1.5\n")});
    // Status 0 also covers the two expect lines, which read back keys the replay itself set.
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("frames: 3\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("final scene: MENU\nfinal player: none\nfinal digest: "), std::string::npos) << run.output;
}

TEST_F(ReplayFile, BadFilesAndClashingOptionsExitWithTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The first and third cases differ in one point: with no "replay" line the file is not a
    // replay at all, while a late one is reported at its own line. A frame-time of 0.5 is refused
    // with the same message as 0, although 0.05 is accepted above, so there is an upper limit too.
    const std::vector<Case> cases = {
        {{"--replay", file("wait 1\n")}, "not a replay (its first command is not \"replay 1\")"},
        {{"--replay", file("replay 2\nscene MENU\n")}, ":1: a replay of version 2, this game plays version 1"},
        {{"--replay", file("wait 1\nreplay 1\nscene MENU\n")}, ":2: \"replay\" must be the file's first command"},
        {{"--replay", file("replay 1\nwait 1\nscene MENU\n")}, ":3: \"scene\" belongs at the top of a replay"},
        {{"--replay", file("replay 1\nseed 1\n")}, "a replay needs a \"scene\" line at its top"},
        {{"--replay", file("replay 1\nscene MENU\nseed -1\n")}, ":3: seed needs a whole number"},
        {{"--replay", file(std::string(k_start) + "frame-time 0.5\n")}, ":5: frame-time needs seconds above 0"},
        {{"--replay", file(std::string(k_start) + "frame-time 0\n")}, ":5: frame-time needs seconds above 0"},
        {{"--replay", file(k_start), "--input", file("wait 1\n")}, "--replay brings its own scene"},
        {{"--replay", file(k_start), "--scene", "LEVEL"}, "--replay brings its own scene"},
        {{"--replay", file(k_start), "--data-dir", m_dir.string()}, "--replay brings its own scene"},
        {{"--headless", "--record", (m_dir / "out.replay").string()}, "--record hears a player at a window"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Added to every case so that none depends on a window; a case that already has the option
        // gets it twice.
        args.push_back("--headless");
        const auto run = test::run_game(args);
        EXPECT_EQ(run.status, 2) << c.message << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

} // namespace
