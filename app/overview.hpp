#pragma once

#include "app/options.hpp"

namespace engine {
class Engine;
}

// Draws the loaded scene from the side into the --overview picture, with the
// checkpoints, the finish and the hazards marked. Returns the exit status.
int run_overview(const RunOptions& options, engine::Engine& engine);
