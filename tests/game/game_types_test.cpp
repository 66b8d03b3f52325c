#include "game/game_types.hpp"

#include "engine/core/engine.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/test_paths.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> names_in(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A field a scene sets that its script does not describe, or a script the
// linker left out, fails the load with the file, object and field named.
TEST(GameTypes, EveryShippedSceneLoads) {
    const auto scenes = names_in(test::asset_dir() / "scenes");
    ASSERT_FALSE(scenes.empty());
    for (const auto& scene : scenes) {
        test::Harness h;
        EXPECT_TRUE(h.engine().load_scene_now(scene)) << h.log().entries().back().text;
    }
}

} // namespace
