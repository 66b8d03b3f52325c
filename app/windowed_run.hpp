#pragma once

#include "app/options.hpp"

namespace engine {
class Engine;
}

int run_windowed(const RunOptions& options, engine::Engine& engine);
