/*
 * Drops a block on two posts that carry the log-only scripts and checks which message each one
 * writes. The four cases pair two names with two tags, which shows that one script looks at the
 * tag alone and the other at the name alone. Each case builds its own small scene from the
 * parameter.
 */
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Toucher {
    const char* name;
    const char* tag;
    bool chicken_coop; // "di kandang ayam": by the tag
    bool hore;         // "hore": by the name
};

class LogOnly : public ::testing::TestWithParam<Toucher> {};

// A block that falls onto two posts, one with each log-only script.
TEST_P(LogOnly, TellsTheLogWhoTouchedAndChangesNothing) {
    const Toucher& t = GetParam();
    test::Harness h;
    // The block is 3 wide and centred, so it covers both posts, which stand at x = -1 and 1. Its
    // underside starts at 1.2 - 0.5 = 0.7 and the posts end at 0.5, a drop of 0.2 that one second
    // easily covers.
    h.load_text(R"({"objects": [
        {"name": "Coop", "position": [-1, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 2]}, {"type": "collide"}]},
        {"name": "Post", "position": [1, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 2]}, {"type": "LVL_01"}]},
        {"name": ")" +
                std::string(t.name) + R"(", "tag": ")" + t.tag + R"(", "position": [0, 1.2, 0], "components": [
            {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [3, 1, 1]}]}
    ]})");
    h.seconds(1.0f);
    EXPECT_EQ(h.log().contains("di kandang ayam"), t.chicken_coop);
    EXPECT_EQ(h.log().contains("hore"), t.hore);
}

INSTANTIATE_TEST_SUITE_P(Touchers, LogOnly,
                         ::testing::Values(Toucher{"Player", "Player", true, true},
                                           Toucher{"Crate", "Player", true, false},
                                           Toucher{"Player", "Untagged", false, true},
                                           Toucher{"Crate", "Untagged", false, false}),
                         [](const auto& info) { return std::string(info.param.name) + "_" + info.param.tag; });

} // namespace
