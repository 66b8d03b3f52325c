#pragma once

#include "app/options.hpp"

class InputScript;
class Recorder;

namespace engine {
class Engine;
}

// Plays in a window with the scripted input; `recorder`, when given, hears
// what the player does. Returns the process exit status.
int run_windowed(const RunOptions& options, engine::Engine& engine, InputScript& script, Recorder* recorder);
