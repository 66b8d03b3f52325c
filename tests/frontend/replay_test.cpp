// A replay recorded at the window from a scripted level 1 gives the final
// state of its recording, every time, headless and windowed.
#include "tests/support/run_game.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Keeps the output from the first marker to its end, so runs are compared on their final state
// whatever they printed before it.
std::string final_lines(const std::string& output) {
    const auto at = output.find("final scene: ");
    return at == std::string::npos ? std::string("(no final state)") : output.substr(at);
}

TEST(Replay, ARecordingOfLevelOnePlaysBackToTheSameDigest) {
    const auto dir = test::make_temp_dir("replay");
    const std::string data = (dir / "data").string(), replay = (dir / "LVL_01.replay").string();
    // Chosen at the level select, as a player would have.
    std::ofstream(dir / "setup.txt") << "set-int scene_int 1\n";
    // Runs no frames; its purpose is to leave scene_int in the data folder, which the recording
    // run then shares and must write out as a start-int line.
    ASSERT_EQ(test::run_game({"--headless", "--frames", "0", "--data-dir", data, "--input", (dir / "setup.txt").string()})
                  .status,
              0);
    std::ifstream complete(std::filesystem::path(BEARBLADE_TEST_DIR) / "scenarios" / "lvl01_complete.txt");
    // The level's intro holds the world still for its first 90 frames.
    std::stringstream level_part;
    level_part << "wait 90\n";
    // Skips the script's lines up to the first one that starts with joystick. From there every
    // line is copied, up to and including the click on Finish.
    bool in_level = false;
    for (std::string line; std::getline(complete, line);) {
        in_level = in_level || line.starts_with("joystick");
        if (in_level) level_part << line << "\n";
        if (line.starts_with("click Finish")) break;
    }
    std::ofstream(dir / "lvl01.txt") << level_part.str();

    const auto recorded = test::run_game({"--scene", "LVL_01", "--data-dir", data, "--no-vsync", "--input",
                                          (dir / "lvl01.txt").string(), "--record", replay});
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    std::ifstream file(replay);
    std::stringstream text;
    text << file.rdbuf();
    // The newlines at both ends make each search match a whole line and not a part of a longer
    // one.
    for (const char* heard : {"\nstart-int scene_int 1\n", "\njoystick 1 0\n", "\npress button Jump\n",
                              "\nhold Canvas/Crouch\n", "\nexpect-int level_finish 1\n"})
        EXPECT_NE(text.str().find(heard), std::string::npos) << heard << "\n" << text.str();

    const std::string want = final_lines(recorded.output);
    // Without this, a recording and a playback that both lack the marker would share the fallback
    // text and compare as equal.
    EXPECT_NE(want.find("final scene: LVL_01\n"), std::string::npos) << recorded.output;
    // Headless twice to show that playback repeats itself, then once in a window. No scene, data
    // folder or script is passed, so the replay file alone has to lead to the same final state.
    for (const bool headless : {true, true, false}) {
        std::vector<std::string> args = {"--replay", replay};
        if (headless) args.push_back("--headless");
        else args.push_back("--no-vsync");
        const auto run = test::run_game(args);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(final_lines(run.output), want) << (headless ? "headless" : "windowed");
    }
    std::filesystem::remove_all(dir);
}

} // namespace
