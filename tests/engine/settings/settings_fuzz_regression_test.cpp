#include "fuzz/settings_input.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// The fuzz seeds and every input that once broke the settings reader, where
// scripts/fuzz files them: each reads to settings in range that write out and
// read back unchanged.
TEST(FuzzRegressions, EachSettingsInputReadsToSettingsInRange) {
    const auto fuzz_dir = std::filesystem::path(BEARBLADE_TEST_DIR) / ".." / "fuzz";
    int inputs = 0;
    for (const char* folder : {"corpus/settings", "regressions/settings"}) {
        if (!std::filesystem::is_directory(fuzz_dir / folder)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(fuzz_dir / folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            EXPECT_TRUE(fuzz::read_settings_bytes(bytes.str())) << entry.path();
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0);
}

} // namespace
