#pragma once

#include "app/options.hpp"

class InputScript;

namespace engine {
class Engine;
}

// Runs at a fixed 1/60 s frame (or the frame time the script sets) with the
// scripted input. Returns the process exit status.
int run_headless(const RunOptions& options, engine::Engine& engine, InputScript& script);
