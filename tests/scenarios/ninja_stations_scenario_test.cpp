#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// A level resumed at checkpoint k sends the ninja to station k, so each
// station must stand ahead of its checkpoint and short of the next one along
// the level: the bear meets the ninja again on the stretch it died on, never
// behind it. A checkpoint's number need not follow the level's order.
struct Resume {
    const char* level;
    int checkpoint;
};

void PrintTo(const Resume& r, std::ostream* out) { *out << r.level << " checkpoint " << r.checkpoint; }

class NinjaStationOnResume : public ::testing::TestWithParam<Resume> {};

std::string checkpoint_name(int n) { return "checkpoint_0" + std::to_string(n); }

TEST_P(NinjaStationOnResume, StandsAheadOfTheBearBeforeTheNextCheckpoint) {
    const Resume r = GetParam();
    test::Harness h;
    h.load(r.level);
    const engine::Vec3 at = h.object(checkpoint_name(r.checkpoint)).transform().position();
    float next_x = h.object("Finish").transform().position().x;
    for (int n = 1; n <= 5; ++n)
        if (const engine::Object* other = h.scene().find(checkpoint_name(n))) {
            const float x = other->transform().position().x;
            if (x > at.x) next_x = std::min(next_x, x);
        }
    h.store().write_int("chkpoint", r.checkpoint);
    h.store().write_float("x", at.x);
    h.store().write_float("y", at.y);
    h.store().write_float("z", at.z);

    h.load(r.level);
    h.frames(2);
    const float bear_x = h.object("Player").transform().position().x;
    const float ninja_x = h.object("Ninja/ninja").transform().position().x;
    EXPECT_NEAR(bear_x, at.x, 0.1f);
    EXPECT_NEAR(ninja_x, h.object("Ninja/POS" + std::to_string(r.checkpoint)).transform().position().x, 0.01f);
    EXPECT_GT(ninja_x, bear_x + 3.0f) << "the ninja waits behind the bear";
    EXPECT_LT(ninja_x, next_x) << "the ninja waits past the next checkpoint";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, NinjaStationOnResume,
    ::testing::Values(Resume{"LVL_07", 1}, Resume{"LVL_07", 2}, Resume{"LVL_07", 3}, Resume{"LVL_12", 1},
                      Resume{"LVL_12", 2}, Resume{"LVL_12", 3}, Resume{"LVL_16", 1}, Resume{"LVL_16", 2},
                      Resume{"LVL_16", 3}, Resume{"LVL_16", 4}, Resume{"LVL_16", 5}, Resume{"LVL_18", 1},
                      Resume{"LVL_18", 2}, Resume{"LVL_18", 3}, Resume{"LVL_18", 4}, Resume{"LVL_18", 5}),
    [](const auto& info) { return std::string(info.param.level) + "_" + std::to_string(info.param.checkpoint); });

} // namespace
