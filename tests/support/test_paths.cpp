/*
 * Derives the test folders and the game binary's path from macros set at compile time.
 */
#include "tests/support/test_paths.hpp"

namespace test {

// The assets folder lies beside the tests folder: /p/tests gives /p/assets.
std::filesystem::path asset_dir() { return std::filesystem::path(BEARBLADE_TEST_DIR).parent_path() / "assets"; }
std::filesystem::path fixture_dir() { return std::filesystem::path(BEARBLADE_TEST_DIR) / "fixtures"; }
std::filesystem::path game_binary() { return BEARBLADE_GAME_BINARY; }

} // namespace test
