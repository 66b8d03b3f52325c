#pragma once

#include "app/options.hpp"

namespace engine {
class Engine;
}

// Runs at a fixed 1/60 s frame with the scripted input, if any. Returns the
// process exit status.
int run_headless(const RunOptions& options, engine::Engine& engine);
