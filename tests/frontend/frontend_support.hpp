#pragma once

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/registry.hpp"
#include "engine/ui/image.hpp"
#include "engine/window/game_window.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/run_game.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace test {

// A screenshot read back, with the samplers the checks use.
struct Picture : engine::Picture {
    // Colour at (x, y) counted from the top left, 0..1 per channel.
    engine::Vec3 at(int x, int y) const;
    // Pixels within `tolerance` of `colour`.
    int count_near(engine::Vec3 colour, float tolerance) const;
    int distinct_colours() const;
};
std::optional<Picture> read_png(const std::filesystem::path& file);

// Colours compare per channel within a tolerance.
bool near(engine::Vec3 a, engine::Vec3 b, float tolerance = 0.06f);

// A window as the tests want it: no vsync, and every frame 1/60 s unless
// `fixed_frame_time` is off.
engine::WindowSettings test_window_settings(const std::filesystem::path& screenshot_dir, bool fixed_frame_time = true);
// Opens `window`; when it will not open, the failure says why.
::testing::AssertionResult opened(engine::GameWindow& window);
// Whole frames: events, a step, drawing and presenting.
void run_frames(engine::GameWindow& window, int n);

} // namespace test
