#include "fuzz/scene_input.hpp"

#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Every input that once broke the scene loader, kept where scripts/fuzz
// files them: each loads or fails with a message, and the game goes on.
TEST(FuzzRegressions, EachSceneInputLoadsOrFailsCleanly) {
    const auto dir = std::filesystem::path(BEARBLADE_TEST_DIR) / ".." / "fuzz" / "regressions" / "scene";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    test::Harness h;
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string outcome = fuzz::play_scene_bytes(h.engine(), bytes.str());
        if (!outcome.empty()) {
            EXPECT_NE(outcome.find(": "), std::string::npos) << entry.path() << ": " << outcome;
        }
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
    h.load_text(R"({"objects":[{"name":"still here"}]})");
    EXPECT_NE(h.scene().find("still here"), nullptr);
}

} // namespace
