#pragma once

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/registry.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/run_game.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // Colour at (x, y) counted from the top left, 0..1 per channel.
    engine::Vec3 at(int x, int y) const;
    // Pixels within `tolerance` of `colour`.
    int count_near(engine::Vec3 colour, float tolerance) const;
    int distinct_colours() const;
};
std::optional<Picture> read_png(const std::filesystem::path& file);

// Colours compare per channel within a tolerance.
bool near(engine::Vec3 a, engine::Vec3 b, float tolerance = 0.06f);

} // namespace test
