// A replay recorded at the window from a scripted level 1 gives the final
// state of its recording, every time, headless and windowed.
#include "tests/support/run_game.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/test_paths.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Cuts the output from the final state to its end, so whatever was printed before it does not
// enter the comparison. Without a final state it returns a fixed text, which is the same for any
// two such runs.
std::string final_lines(const std::string& output) {
    const auto at = output.find("final scene: ");
    return at == std::string::npos ? std::string("(no final state)") : output.substr(at);
}

// Works in three stages: a short headless run stores the chosen level, a windowed run plays the
// level and records it, and then the recording is played back three times.
TEST(Replay, ARecordingOfLevelOnePlaysBackToTheSameDigest) {
    const auto dir = test::make_temp_dir("replay");
    // The setup run and the recorded run share this data directory, so the level number stored by
    // the first is there for the second. The playbacks are not given it.
    const std::string data = (dir / "data").string(), replay = (dir / "LVL_01.replay").string();
    // Chosen at the level select, as a player would have.
    std::ofstream(dir / "setup.txt") << "set-int scene_int 1\n";
    ASSERT_EQ(
        test::run_game({"--headless", "--frames", "0", "--data-dir", data, "--input", (dir / "setup.txt").string()})
            .status,
        0);
    std::ifstream complete(std::filesystem::path(BEARBLADE_TEST_DIR) / "scenarios" / "lvl01_complete.txt");
    // The level's intro holds the world still for its first 90 frames.
    std::stringstream level_part;
    // Stands in for the part of the scenario that is left out below, since the recorded run starts
    // in the level itself.
    level_part << "wait 90\n";
    bool in_level = false;
    for (std::string line; std::getline(complete, line);) {
        // Once a joystick line has been met this stays true, so the lines before the first one are
        // dropped and the later ones are kept, whatever they start with.
        in_level = in_level || line.starts_with("joystick");
        if (in_level) level_part << line << "\n";
        // Tested after the line is copied, so the click on Finish is the last line of the script.
        if (line.starts_with("click Finish")) break;
    }
    std::ofstream(dir / "lvl01.txt") << level_part.str();

    const auto recorded = test::run_game({"--scene", "LVL_01", "--data-dir", data, "--no-vsync", "--input",
                                          (dir / "lvl01.txt").string(), "--record", replay});
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    std::ifstream file(replay);
    std::stringstream text;
    text << file.rdbuf();
    // The line breaks around each entry make it match a whole line: a stored value of 10 would not
    // pass for 1.
    for (const char* heard : {"\nstart-int scene_int 1\n", "\njoystick 1 0\n", "\npress button Jump\n",
                              "\nhold Canvas/Crouch\n", "\nexpect-int level_finish 1\n"})
        EXPECT_NE(text.str().find(heard), std::string::npos) << heard << "\n" << text.str();

    const std::string want = final_lines(recorded.output);
    // Makes sure there is a real final state to compare with; two runs that both lacked one would
    // otherwise look equal.
    EXPECT_NE(want.find("final scene: LVL_01\n"), std::string::npos) << recorded.output;
    // Two headless playbacks show that the result repeats, and the windowed one that drawing does
    // not change it.
    for (const bool headless : {true, true, false}) {
        std::vector<std::string> args = {"--replay", replay};
        if (headless)
            args.push_back("--headless");
        else
            args.push_back("--no-vsync");
        const auto run = test::run_game(args);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(final_lines(run.output), want) << (headless ? "headless" : "windowed");
    }
    std::filesystem::remove_all(dir);
}

// A recording is written beside its target and put in place when whole: while
// the run goes on the old file stands, and a stopped run ends with the new one.
TEST(Replay, ARecordingReplacesItsTargetOnlyWhenWhole) {
    const auto dir = test::make_temp_dir("replay-part");
    const auto target = dir / "run.replay";
    std::ofstream(target) << "old\n";
    // Long enough that the run is still recording when the signal reaches it.
    std::ofstream(dir / "long.txt") << "wait 1000000\n";
    // Empties the stdio buffers before the fork, so that the child does not start with a copy of
    // pending output.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // Named strings, because execl takes bare pointers that must stay valid until the call.
        const std::string binary = test::game_binary().string(), data = (dir / "data").string(),
                          input = (dir / "long.txt").string(), record = target.string();
        execl(binary.c_str(), binary.c_str(), "--scene", "MENU", "--no-vsync", "--data-dir", data.c_str(), "--input",
              input.c_str(), "--record", record.c_str(), nullptr);
        // Reached only if execl failed. It ends the child at once, without running the rest of the
        // tests or the parent's exit handlers a second time.
        _exit(127);
    }
    // Counts the unfinished recordings beside the target, whatever follows the prefix in their
    // names.
    auto parts = [&] {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            n += entry.path().filename().string().starts_with("run.replay.part-") ? 1 : 0;
        return n;
    };
    // The part file appears some time after the child starts, so the test polls for it. After 30
    // seconds the loop gives up and the count below reports the failure.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (parts() == 0 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(parts(), 1);
    std::stringstream before;
    before << std::ifstream(target).rdbuf();
    EXPECT_EQ(before.str(), "old\n");

    kill(pid, SIGTERM);
    int status = 0;
    // Waits for the child to be gone, so the files looked at next are in their last state.
    waitpid(pid, &status, 0);
    EXPECT_EQ(parts(), 0);
    std::stringstream after;
    after << std::ifstream(target).rdbuf();
    EXPECT_TRUE(after.str().starts_with("replay 1\nscene MENU\n")) << after.str();
    std::filesystem::remove_all(dir);
}

} // namespace
