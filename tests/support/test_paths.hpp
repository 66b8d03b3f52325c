/*
 * Tells tests where the assets, fixtures and game binary are.
 */
#pragma once

#include <filesystem>

namespace test {

std::filesystem::path asset_dir();
std::filesystem::path fixture_dir();
std::filesystem::path game_binary();

} // namespace test
