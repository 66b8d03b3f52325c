#include "fuzz/scene_input.hpp"

#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// The shipped scenes and prefabs seed the fuzzer as they stand; these seeds
// are made from prefabs (alone, placed in a scene, in a grid). A prefab alone
// may miss the objects its references name, but a seed naming a type the game
// no longer has is stale: the fuzzer would start from rejected inputs.
TEST(FuzzSeeds, EverySceneSeedNamesOnlyTypesTheGameHas) {
    const auto dir = std::filesystem::path(BEARBLADE_TEST_DIR) / ".." / "fuzz" / "corpus" / "scene";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    test::Harness h;
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string outcome = fuzz::play_scene_bytes(h.engine(), bytes.str());
        EXPECT_EQ(outcome.find("unknown script or component type"), std::string::npos) << outcome;
        h.log().clear();
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
}

} // namespace
