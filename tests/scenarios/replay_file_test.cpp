// Replays play from a fresh install with their own start, and a bad replay
// file or a clash of options is named and runs nothing.
#include "tests/support/harness.hpp"
#include "tests/support/run_game.hpp"
#include "tests/support/test_paths.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// GoogleTest builds a new fixture for each test, so each test has its own folder and its file
// numbers start again at 0.
class ReplayFile : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    // Writes the text under a name not yet used in this test and returns the path. The unnamed
    // stream closes at the end of its statement, so the whole text is on disk before a run reads
    // it.
    std::string file(const std::string& text) {
        const auto f = m_dir / ("r" + std::to_string(m_files++) + ".replay");
        std::ofstream(f) << text;
        return f.string();
    }
    std::filesystem::path m_dir = test::make_temp_dir("replay_file");
    int m_files = 0;
};

std::string repeated(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += line;
    return out;
}

constexpr const char* k_start = "replay 1\nscene MENU\nseed 3\nclock 1798000000 60 %d.%m.%Y %H:%M\n";

// The replay checks its own start values: a coins or x that did not arrive fails an expect line,
// and the status is then not 0. The start-text line has no such check; it has to be accepted with
// a quoted key and a value of two words.
TEST_F(ReplayFile, StartsWithItsOwnKeysAndFrameTimeAndEndsWithItsFinalState) {
    const auto run = test::run_game(
        {"--headless", "--replay",
         file(std::string(k_start) + "start-int coins 7\nstart-float x 1.5\nstart-text \"a key\" two words\n"
                                     "frame-time 0.05\nwait 3\nexpect-int coins 7\nexpect-float x 1.5\n")});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("frames: 3\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("final scene: MENU\nfinal player: none\nfinal digest: "), std::string::npos)
        << run.output;
}

TEST_F(ReplayFile, BadFilesAndClashingOptionsExitWithTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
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
        // Shared replays are untrusted: every number is held to its range, at its line.
        {{"--replay", file("replay 1\nscene MENU\nclock 9300000000 0 %c\n")},
         ":3: clock needs whole seconds since 1970 from 0 to 7258118399 (years 1970 to 2199), not \"9300000000\""},
        {{"--replay", file("replay 1\nscene MENU\nclock -62135596800 0 %c\n")}, ":3: clock needs whole seconds"},
        {{"--replay", file("replay 1\nscene MENU\nclock 253402300799 0 %c\n")}, ":3: clock needs whole seconds"},
        {{"--replay", file("replay 1\nscene MENU\nclock 0 1441 %c\n")}, ":3: clock needs minutes ahead of UTC"},
        {{"--replay", file(std::string(k_start) + "wait 9223372036854775807\n")},
         ":5: wait needs a whole number of frames from 0 to 5184000 (a day)"},
        {{"--replay", file(std::string(k_start) + "wait 5184001\n")}, ":5: wait needs a whole number of frames"},
        {{"--replay", file(std::string(k_start) + repeated("wait 5184000\n", 8))},
         ":12: the waits add up to more than 36288000 frames (a week)"},
        {{"--replay", file(std::string(k_start) + repeated("wait 0\n", 1024 * 1024 / 7 + 1))},
         "larger than 1024 KiB, far more than any replay or input file; not read"},
        {{"--replay", "/dev/zero"}, "/dev/zero: larger than 1024 KiB"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Every row runs without a window. The --record row has the option already and gets it
        // twice, as its message depends on it.
        args.push_back("--headless");
        const auto run = test::run_game(args);
        EXPECT_EQ(run.status, 2) << c.message << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

// The accepted side of the limits in the table above: the first and last second allowed, each with
// the largest offset in one direction. An offset of 1440 plays here, where 1441 is refused there.
TEST_F(ReplayFile, ClocksAtTheEdgesOfTheirRangePlay) {
    for (const char* clock : {"clock 0 -1440 %c\n", "clock 7258118399 1440 %c\n"}) {
        const auto run = test::run_game(
            {"--headless", "--replay", file(std::string("replay 1\nscene MENU\n") + clock + "wait 2\n")});
        EXPECT_EQ(run.status, 0) << clock << run.output;
    }
}

// A recording never lands on a file the run reads or keeps: refused before
// anything starts, and the saved progress is as it was.
TEST_F(ReplayFile, ARecordingOntoSavedProgressOrTheRunsOwnInputIsRefused) {
    const auto data = m_dir / "data";
    const std::string setup = file("set-int coins 41\n");
    // Creates the data folder and saves 41 coins in it. The rest of the test compares against that
    // saved value, so a failure here ends it at once.
    ASSERT_EQ(test::run_game({"--headless", "--frames", "0", "--data-dir", data.string(), "--input", setup}).status, 0);
    struct Case {
        std::string record;
        const char* message;
    };
    // The path through "sub" and ".." names the same progress.db, so it is caught only if the path
    // is resolved and not compared as text. The setup file lies beside the data folder, not in it,
    // and so gets the other message.
    const std::vector<Case> cases = {
        {(data / "progress.db").string(), " is inside the data folder "},
        {(data / "settings.json").string(), " is inside the data folder "},
        {(data / "sub" / ".." / "progress.db").string(), " is inside the data folder "},
        {setup, " is the --input file the run reads"},
    };
    for (const Case& c : cases) {
        // Run without --headless, because --record together with that option is refused for a
        // different reason.
        const auto run = test::run_game({"--data-dir", data.string(), "--input", setup, "--record", c.record});
        EXPECT_EQ(run.status, 2) << c.record << "\n" << run.output;
        EXPECT_NE(run.output.find("--record " + c.record + c.message), std::string::npos) << run.output;
    }
    // A new run on the same folder must still find the 41 coins, and must not report that it moved
    // a file away.
    const auto check = file("expect-int coins 41\n");
    const auto after = test::run_game({"--headless", "--data-dir", data.string(), "--input", check});
    EXPECT_EQ(after.status, 0) << after.output;
    EXPECT_EQ(after.output.find("moved it to"), std::string::npos) << after.output;
}

// A folder for temporary files that is not one is named, and nothing aborts.
TEST_F(ReplayFile, ATmpdirThatIsNotAFolderIsNamed) {
    const std::string not_a_folder = file("");
    const char* saved = std::getenv("TMPDIR");
    // Copied into a string because setenv may invalidate the pointer from getenv. The optional
    // keeps an unset variable apart from an empty one, so it can be put back exactly.
    const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("TMPDIR", not_a_folder.c_str(), 1);
    const auto run = test::run_game({"--headless", "--replay", file(std::string(k_start) + "wait 1\n")});
    if (before)
        setenv("TMPDIR", before->c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("TMPDIR is \"" + not_a_folder + "\", which is not a folder"), std::string::npos)
        << run.output;
}

// Stopped by a signal, a replay still takes its fresh data folder with it.
TEST_F(ReplayFile, ASignalledReplayRemovesItsDataFolder) {
    const auto temp = m_dir / "tmp";
    std::filesystem::create_directories(temp);
    // Under the limit of 5184000 frames for one wait, so the file is accepted, yet long enough
    // that the run should still be playing when the signal comes.
    const std::string replay = file(std::string(k_start) + "wait 5000000\n");
    for (const int signal : {SIGINT, SIGTERM}) {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            // Set in the child only, so the test process keeps its own TMPDIR and whatever appears
            // in temp comes from the game.
            setenv("TMPDIR", temp.c_str(), 1);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            const std::string binary = test::game_binary().string();
            execl(binary.c_str(), binary.c_str(), "--headless", "--replay", replay.c_str(), nullptr);
            // Reached only if execl fails. _exit leaves without running the exit handlers of the
            // copied test process.
            _exit(127);
        }
        // Until the run is under way: its store is open in the fresh folder.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The name of the fresh folder is not known here, so each entry of temp is tried for a
        // progress.db.
        auto store_open = [&] {
            for (const auto& entry : std::filesystem::directory_iterator(temp))
                if (std::filesystem::exists(entry.path() / "progress.db")) return true;
            return false;
        };
        while (!store_open() && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(store_open());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(pid, signal);
        int status = 0;
        // Waits for the process to be gone before temp is examined; until then the removal could
        // still be going on.
        waitpid(pid, &status, 0);
        // The process must end by this very signal. An ordinary exit after tidying up does not
        // pass.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        // The second signal depends on this too: a folder left by the first run would make
        // store_open true before the new run has opened its own.
        EXPECT_TRUE(std::filesystem::is_empty(temp)) << strsignal(signal);
    }
}

} // namespace
