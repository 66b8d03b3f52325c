#include "tests/support/run_game.hpp"

#include <gtest/gtest.h>

namespace {

// "flyrug" is one key for every level, so a level with the rugs may find its
// rug waiting at the far end, left there by another level. It must still be
// finishable: a double jump clears the shelf the rug would have climbed, or
// the bear climbs a wall beside it by its edge.
struct RugAway {
    const char* level;
    const char* input;
};

void PrintTo(const RugAway& c, std::ostream* out) { *out << c.level; }

class RugAwayRun : public ::testing::TestWithParam<RugAway> {
protected:
    test::ScenarioRuns m_runs{"rug_away"};
};

TEST_P(RugAwayRun, TheShelfIsStillReached) {
    auto result = m_runs.run(GetParam().level, "rug_away_flyrug.txt");
    ASSERT_EQ(result.status, 0) << result.output;
    result = m_runs.run(GetParam().level, GetParam().input);
    EXPECT_EQ(result.status, 0) << result.output;
}

INSTANTIATE_TEST_SUITE_P(Levels, RugAwayRun,
                         ::testing::Values(RugAway{"LVL_10", "lvl10_rug_away.txt"},
                                           RugAway{"LVL_16", "lvl16_rug_away.txt"},
                                           RugAway{"LVL_18", "lvl18_rug_away.txt"}),
                         [](const auto& info) { return std::string(info.param.level); });

} // namespace
