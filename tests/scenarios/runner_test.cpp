/*
 * Starts the game with command lines as a player would and judges it by exit status and printed
 * text. Status 0 means the run and the expectations in its input held, 1 that an expectation
 * failed or a scene did not load, and 2 that the arguments, an input file or the surroundings were
 * unusable. The fixture gives each test a folder for its saved data and input files, and runs
 * within one test can share that data. The last test forks the game itself, because it must first
 * change the user, the environment and the working folder.
 */
#include "tests/support/harness.hpp"
#include "tests/support/run_game.hpp"
#include "tests/support/test_paths.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Runner : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    // Gives the same path at each call, so two runs in one test see the same saved progress. The
    // folder is not created here.
    std::string data() { return (m_dir / "data").string(); }
    std::string input(const std::string& text) {
        const auto file = m_dir / ("input" + std::to_string(m_inputs++) + ".txt");
        std::ofstream(file) << text;
        return file.string();
    }
    std::filesystem::path m_dir = test::make_temp_dir("runner");
    int m_inputs = 0;
};

// The script holds the expectations; the test itself only sees whether one of them failed, through
// the status.
TEST_F(Runner, MenuToLevelSevenScenario) {
    const auto script = std::filesystem::path(BEARBLADE_TEST_DIR) / "scenarios" / "menu_to_lvl07.txt";
    const auto run =
        test::run_game({"--headless", "--scene", "MENU", "--input", script.string(), "--data-dir", data()});
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(Runner, LevelOneCanBeFinishedWithThePlayersControls) {
    const auto script = std::filesystem::path(BEARBLADE_TEST_DIR) / "scenarios" / "lvl01_complete.txt";
    const auto run =
        test::run_game({"--headless", "--scene", "MENU", "--input", script.string(), "--data-dir", data()});
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(Runner, PauseMenuRestartPutsTheBearAtTheLastCheckpoint) {
    const auto script = std::filesystem::path(BEARBLADE_TEST_DIR) / "scenarios" / "pause_restart.txt";
    const auto run =
        test::run_game({"--headless", "--scene", "LVL_01", "--input", script.string(), "--data-dir", data()});
    EXPECT_EQ(run.status, 0) << run.output;
}

// The waits add up to 272 frames, so --frames 260 ends the run inside the last one. The prize is
// clicked after frame 252: 250 frames after the spin, 10 more than its 4 seconds need, and with 8
// frames left for the claim to count.
TEST_F(Runner, FramesSeedAndSavedProgressAcrossRuns) {
    // Claiming the wheel's prize counts in "exit"; a spin rests after 4 s.
    auto run = test::run_game({"--headless", "--scene", "REWARDS", "--frames", "260", "--seed", "9", "--data-dir",
                               data(), "--input",
                               input("wait 2\nclick Canvas/Button spin\nwait 250\nclick Canvas/Button prize\n"
                                     "wait 20\n")});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("COUNT: 1"), std::string::npos);
    EXPECT_NE(run.output.find("frames: 260"), std::string::npos);
    // A second process on the same data folder, so the count it expects can only come from what
    // the first run saved.
    run = test::run_game(
        {"--headless", "--scene", "MENU", "--data-dir", data(), "--input", input("expect-int exit 1\n")});
    EXPECT_EQ(run.status, 0) << run.output;
}

// The scene is checked after frame 2, and frame 3 falls inside the long wait. The last line would
// fail if it were reached, so status 0 shows that it was not.
TEST_F(Runner, FramesEndsTheRunBeforeALongerInputFile) {
    const auto run = test::run_game({"--headless", "--scene", "MENU", "--frames", "3", "--data-dir", data(), "--input",
                                     input("wait 2\nexpect-scene MENU\nwait 10\nexpect-scene NOWHERE\n")});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("frames: 3"), std::string::npos) << run.output;
}

// Comments and blank lines count towards the line number: the expectation is the third line of the
// file, and the message must say 3.
TEST_F(Runner, FailedExpectationsNameTheLine) {
    const auto run = test::run_game(
        {"--headless", "--scene", "MENU", "--data-dir", data(), "--input", input("# comment\n\nexpect-scene LEVEL\n")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(":3: expected scene LEVEL, the scene is MENU"), std::string::npos) << run.output;
}

// The key is released in between so that the second press is a new one. The script lasts only 9
// frames, far below the limit of 1000, and "(quit)" in the output tells a quit from a script that
// simply ran out.
TEST_F(Runner, QuitEndsTheRun) {
    const auto run =
        test::run_game({"--headless", "--scene", "MENU", "--data-dir", data(), "--frames", "1000", "--input",
                        input("wait 2\npress Escape\nwait 1\nrelease Escape\nwait 1\npress Escape\nwait 5\n")});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("(quit)"), std::string::npos) << run.output;
}

struct BadArgs {
    std::vector<std::string> args;
    const char* message;
};

TEST_F(Runner, BadArgumentsAndInputFilesExitWithTwo) {
    // The set-int rows lie outside 32 bits: 4294967297 is 2^32 + 1 and would turn into 1 if it
    // were cut down, and -2147483649 is one below the smallest value.
    const std::vector<BadArgs> cases = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--headless", "--frames", "ten"}, "--frames needs a whole number"},
        {{"--headless", "--scene"}, "--scene needs a value"},
        {{"--headless", "--input", input("jump now\n")}, ":1: unknown command \"jump\""},
        {{"--headless", "--input", input("wait\n")}, ":1: wrong number of arguments for wait"},
        {{"--headless", "--input", input("wait 1\njoystick left 0\n")}, ":2: \"left\" is not a number"},
        {{"--headless", "--input", (m_dir / "missing.txt").string()}, "cannot be read"},
        {{"--headless", "--input", m_dir.string()}, "is a folder, not an input file"},
        {{"--headless", "--data-dir", ""}, "--data-dir needs a value, not an empty text"},
        {{"--headless", "--input", input("set-int k 4294967297\n")},
         ":1: set-int needs a whole number from -2147483648 to 2147483647, not \"4294967297\""},
        {{"--headless", "--input", input("wait 1\nset-int k -2147483649\n")},
         ":2: set-int needs a whole number from -2147483648 to 2147483647"},
        {{"--headless", "--input", input("\"\" 1\n")}, ":1: unknown command \"\""},
        {{"--headless", "--screenshot", (m_dir / "shot.png").string()}, "--screenshot needs a window"},
        {{"--overview", (m_dir / "o.png").string()}, "--overview needs the level to draw: add --scene NAME"},
        {{"--overview", (m_dir / "o.png").string(), "--scene", "LVL_01", "--headless"},
         "--overview draws the level as it loads, in a window"},
        {{"--scene", "LVL_01", "--frames", "5", "--overview", (m_dir / "o.png").string()}, "cannot be used with"},
        {{"--scene", "LVL_01", "--overview"}, "--overview needs a value"},
    };
    for (const auto& c : cases) {
        // The data folder goes in front because some rows end in an option without its value;
        // anything added after them would be taken as that value. The row with an empty --data-dir
        // therefore gives the option twice.
        std::vector<std::string> args = {"--data-dir", data()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = test::run_game(args);
        EXPECT_EQ(run.status, 2) << c.message << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    const auto help = test::run_game({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--headless", "--scene", "--frames", "--input", "--data-dir", "--seed", "--screenshot"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
}

// The status is 1, not 2: the arguments are well formed, and the name proves wrong only when the
// scene is loaded.
TEST_F(Runner, AMissingSceneIsAnErrorNotACrash) {
    const auto run = test::run_game({"--headless", "--scene", "NOPE", "--data-dir", data()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("Scene \"NOPE\" not loaded"), std::string::npos) << run.output;
}

} // namespace

namespace {

// No HOME, no home folder in the user database and no working folder: the
// run names what is missing instead of aborting.
TEST(RunnerEnvironment, NoPlaceForSavedProgressIsNamed) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root, to become a user with no entry in the user database";
    // Counts up from 40000 to the first user id without an entry, so no home folder can be looked
    // up for it.
    uid_t stranger = 40000;
    while (::getpwuid(stranger)) ++stranger;
    const auto gone = test::make_temp_dir("runner-gone");
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        unsetenv("HOME");
        unsetenv("XDG_DATA_HOME");
        // The order matters: the process enters the folder and then removes it, which leaves it
        // without a working folder, and it gives up root last because the earlier steps may need
        // it. Status 126 marks a failed preparation, 127 a failed start.
        if (chdir(gone.c_str()) != 0 || rmdir(gone.c_str()) != 0 || setuid(stranger) != 0) _exit(126);
        const std::string binary = test::game_binary().string();
        execl(binary.c_str(), binary.c_str(), "--headless", "--frames", "1", nullptr);
        _exit(127);
    }
    // The parent must close its own copy of the write end, or the read loop would never see the
    // end of the output.
    close(out[1]);
    std::string output;
    char buf[4096];
    // Reads to the end before waiting for the child. A child that filled the pipe would block, and
    // waiting first would then hang both.
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) output.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // An abort ends the process by a signal, so it fails here with its output shown.
    ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << output;
    EXPECT_EQ(WEXITSTATUS(status), 2) << output;
    EXPECT_NE(output.find("no folder for saved progress: HOME is not set"), std::string::npos) << output;
}

} // namespace
