/*
 * Checks which body parts are shown for each look of the bear model. The scene is built as text
 * from one list of part names, which also decides the order in which shown() reports them, so the
 * expected lists must follow it.
 */
#include "game/player/select_char_ingame.hpp"

#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> k_parts{"Bear_body",  "Bear_head", "Bear_rompi", "Girl_body", "Girl_head",
                                       "Girl_rompi", "Man_body",  "Man_head",   "Man_hair",  "Man_rompi"};

// Every part shown at first, and the scene asking for the man's look.
std::string model() {
    std::string fields, children;
    for (const auto& p : k_parts) {
        // Each entry begins with a comma because it follows int_select_char in the component; the
        // children below form their own array, so there the first one goes without.
        fields += ", \"" + p + "\": \"/Bear/" + p + "\"";
        children += std::string(children.empty() ? "" : ", ") + "{\"name\": \"" + p + "\"}";
    }
    return R"({"objects": [{"name": "Bear", "components": [{"type": "select_char_ingame", "int_select_char": 2)" +
           fields + "}], \"children\": [" + children + "]}]}";
}

std::vector<std::string> shown(test::Harness& h) {
    std::vector<std::string> out;
    for (const auto& p : k_parts)
        if (h.active("Bear/" + p)) out.push_back(p);
    return out;
}

using Parts = std::vector<std::string>;

TEST(SelectCharIngame, EveryLevelStartsWithTheBearAndTheOtherLooksAreThereToShow) {
    test::Harness h;
    h.load_text(model());
    h.frames(1);
    auto& look = *h.object("Bear").get<game::select_char_ingame>();
    // The scene asked for 2, yet the first frame leaves 0: the start of a level overrides the
    // stored choice.
    EXPECT_EQ(look.int_select_char, 0);
    EXPECT_EQ(shown(h), (Parts{"Bear_body", "Bear_head", "Bear_rompi"}));
    // The index is set before the call, since the call shows the parts for whatever the index
    // holds.
    look.int_select_char = 1;
    look.ingame_select_char();
    EXPECT_EQ(shown(h), (Parts{"Girl_body", "Girl_head", "Girl_rompi"}));
    look.int_select_char = 2;
    look.ingame_select_char();
    EXPECT_EQ(shown(h), (Parts{"Man_body", "Man_head", "Man_hair", "Man_rompi"}));
    // An index past the last look changes no part, so the man set by the previous step remains.
    look.int_select_char = 3;
    look.ingame_select_char();
    EXPECT_EQ(shown(h), (Parts{"Man_body", "Man_head", "Man_hair", "Man_rompi"})) << "no such look: kept";
}

} // namespace
