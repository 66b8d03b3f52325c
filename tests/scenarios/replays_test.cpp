// Every committed replay still finishes its level: a level changed so that the
// bear no longer reaches the finish fails here by its name.
#include "tests/support/run_game.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The level a replay proves, as its file is named.
struct LevelReplay {
    std::filesystem::path file;
};

void PrintTo(const LevelReplay& r, std::ostream* out) { *out << r.file.stem().string(); }

std::vector<LevelReplay> committed_replays() {
    std::vector<LevelReplay> out;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(BEARBLADE_TEST_DIR) / "replays"))
        if (entry.path().extension() == ".replay") out.push_back({entry.path()});
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
    return out;
}

class CommittedReplay : public ::testing::TestWithParam<LevelReplay> {};

TEST_P(CommittedReplay, ReachesTheFinishWithTheExpectedKeys) {
    const std::string level = GetParam().file.stem().string();
    std::ifstream in(GetParam().file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\nscene " + level + "\n"), std::string::npos)
        << level << ": its replay starts in another scene";
    EXPECT_NE(text.str().find("\nexpect-active \"Finish/Canvas/Button next\" true\n"), std::string::npos)
        << level << ": its replay does not check that the finish was reached";
    const auto run = test::run_game({"--headless", "--replay", GetParam().file.string()});
    EXPECT_EQ(run.status, 0) << level << ": its replay no longer finishes the level\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P(Levels, CommittedReplay, ::testing::ValuesIn(committed_replays()),
                         [](const auto& info) { return info.param.file.stem().string(); });

} // namespace
