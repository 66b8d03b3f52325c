#pragma once

#include "app/options.hpp"

#include <functional>

class InputScript;
class Recorder;

namespace engine {
class Engine;
}

// Plays in a window with the scripted input; `recorder`, when given, hears
// what the player does. When the run ends, the window closes and `finished`
// gets its exit status and gives the process's. On the desktop the frames run
// here and this returns what `finished` gave. In the browser the browser calls
// each frame: this returns 0 at once, and everything the run uses must outlive
// the call (`finished` may own it).
int run_windowed(const RunOptions& options, engine::Engine& engine, InputScript& script, Recorder* recorder,
                 std::function<int(int)> finished);
